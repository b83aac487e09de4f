/*
 * Carves pages from malloc into equal blocks and threads the unused ones into a free list whose
 * links lie in the blocks themselves. Allocate pops the head of that list and Free pushes a block
 * back, so the block freed last is reused first. The pages form a second chain, which only the
 * destructor walks.
 */
#include "engine/objects/BlockPool.hpp"

#include "engine/objects/OAException.hpp"

#include <cstddef>
#include <cstdlib>

namespace {

// Every block, and the page link in front of the blocks, takes a multiple of this.
constexpr uint32_t BlockAlignment = alignof(std::max_align_t);

// With an alignment of 16, a size of 20 gives 35 / 16 * 16 = 32.
uint32_t RoundUpToBlockAlignment(uint32_t size) {
    return (size + BlockAlignment - 1) / BlockAlignment * BlockAlignment;
}

void*& LinkOf(void* pageOrBlock) { return *static_cast<void**>(pageOrBlock); }

}  // namespace

BlockPool::BlockPool(uint32_t objectSize, BlockPoolConfig config)
    : config(config), blockStride(RoundUpToBlockAlignment(objectSize < sizeof(void*) ? sizeof(void*) : objectSize)) {
    statistics.objectSize = objectSize;
    statistics.pageSize = config.objectsPerPage * blockStride + BlockAlignment;
    MakePage();
}

BlockPool::~BlockPool() {
    while (newestPage != nullptr) {
        // Read before the page is freed, as the link lies inside it.
        void* previousPage = LinkOf(newestPage);
        std::free(newestPage);
        newestPage = previousPage;
    }
}

void* BlockPool::Allocate() {
    if (statistics.freeObjects == 0 && config.maxPages != 0 && statistics.pagesInUse >= config.maxPages) {
        throw OAException(OAException::NoMorePages, " Allocate: No more pages available.");
    }
    if (freeList == nullptr) {
        MakePage();
    }
    void* block = freeList;
    freeList = LinkOf(block);
    --statistics.freeObjects;
    ++statistics.objectsInUse;
    if (statistics.objectsInUse > statistics.mostObjectsInUse) {
        statistics.mostObjectsInUse = statistics.objectsInUse;
    }
    ++statistics.allocations;
    return block;
}

void BlockPool::Free(void* block) {
    if (block == nullptr) {
        return;
    }
    // The link overwrites the block's first bytes, so the object in it must already be destroyed.
    LinkOf(block) = freeList;
    freeList = block;
    ++statistics.deallocations;
    ++statistics.freeObjects;
    --statistics.objectsInUse;
}

void BlockPool::MakePage() {
    void* page = std::malloc(statistics.pageSize);
    if (page == nullptr) {
        throw OAException(OAException::NoSystemMemory, "allocate_new_page: No system memory available.");
    }
    LinkOf(page) = newestPage;
    newestPage = page;
    // Pushed in address order, so the first block handed out is the page's last.
    char* block = static_cast<char*>(page) + BlockAlignment;
    for (uint32_t index = 0; index < config.objectsPerPage; ++index, block += blockStride) {
        LinkOf(block) = freeList;
        freeList = block;
    }
    ++statistics.pagesInUse;
    // Assigned, not added: a page is made only when the free list is empty, so its blocks are the
    // only free ones.
    statistics.freeObjects = config.objectsPerPage;
}
