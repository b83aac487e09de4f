#pragma once

#include <cstdint>

// How a pool lays out its pages.
struct BlockPoolConfig {
    uint32_t objectsPerPage;
    uint32_t maxPages = 0;  // 0: no limit
};

// Hands out blocks of one size, carved out of pages, from a last-in first-out free list; adds a
// page when the list runs dry. Blocks are raw memory: callers construct their object in a
// block and destroy it before they free the block. Pages go back to the system only when the
// pool is destroyed.
class BlockPool {
public:
    struct Statistics {
        uint32_t objectSize = 0;  // bytes per block, as asked for
        uint32_t pageSize = 0;
        uint32_t freeObjects = 0;
        uint32_t objectsInUse = 0;
        uint32_t pagesInUse = 0;
        uint32_t mostObjectsInUse = 0;
        uint32_t allocations = 0;
        uint32_t deallocations = 0;
    };

    // Makes the first page at once.
    BlockPool(uint32_t objectSize, BlockPoolConfig config);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    // Frees every page, whatever blocks are still handed out.
    ~BlockPool();

    // Throws OAException when the page limit is reached or a page cannot be allocated.
    void* Allocate();
    // A null block is ignored.
    void Free(void* block);

    const Statistics& GetStatistics() const { return statistics; }

private:
    void MakePage();

    Statistics statistics;
    BlockPoolConfig config;
    uint32_t blockStride;  // the object size rounded up to the block alignment
    void* newestPage = nullptr;  // each page begins with a link to the page made before it
    void* freeList = nullptr;    // each free block begins with a link to the next free block
};
