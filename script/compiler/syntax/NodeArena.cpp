#include "script/compiler/syntax/NodeArena.hpp"

#include <algorithm>

#include "platform/os/PageMemory.hpp"
#include "support/CriticalSection.hpp"
#include "support/Memory.hpp"

namespace Mivra {
namespace {

// Blocks grow to one huge page, which a large tree then takes one at a time.
constexpr size_t LargestBlock = Platform::HugePageSize;

Vorn::Memory::Heap* Heap() { return Vorn::Memory::GetGlobalHeap(); }

// Blocks of one huge page that arenas gave back, kept for the arenas after them: a parse after
// a large one then fills memory that is already backed rather than have the system clear new
// pages. Up to what a tree of some twenty megabytes of code takes is kept, as the heap keeps
// what it was given back: a program holds no more than its largest parse needed.
class SpareBlocks {
public:
    static constexpr uint32_t MostKept = 64;

    static SpareBlocks& Instance() {
        static SpareBlocks spares;
        return spares;
    }

    // A kept block, or null.
    void* Take() {
        lock.Enter();
        Spare* spare = first;
        if (spare != nullptr) {
            first = spare->Next;
            --count;
        }
        lock.Leave();
        return spare;
    }

    // False when enough are kept already.
    bool Keep(void* block) {
        lock.Enter();
        const bool kept = count < MostKept;
        if (kept) {
            auto* spare = static_cast<Spare*>(block);
            spare->Next = first;
            first = spare;
            ++count;
        }
        lock.Leave();
        return kept;
    }

private:
    struct Spare {
        Spare* Next;
    };

    Vorn::CriticalSection lock;
    Spare* first = nullptr;
    uint32_t count = 0;
};

}  // namespace

thread_local constinit NodeArena* NodeArena::current = nullptr;

NodeArena::~NodeArena() {
    while (firstBlock != nullptr) {
        Block* next = firstBlock->Next;
        Unpoison(firstBlock, firstBlock->Size);
        FreeBlock(firstBlock);
        firstBlock = next;
    }
}

NodeArena::Block* NodeArena::AllocateBlock(size_t size) {
    // Blocks of a huge page or more come straight from the system as whole huge pages, still
    // counted on the heap "Global" with the smaller ones.
    void* memory = nullptr;
    bool fromPages = size >= Platform::HugePageSize;
    if (fromPages) {
        size = (size + Platform::HugePageSize - 1) & ~(Platform::HugePageSize - 1);
        if (size == Platform::HugePageSize) memory = SpareBlocks::Instance().Take();
        if (memory == nullptr) memory = Platform::AllocatePages(size);
        fromPages = memory != nullptr;
        if (fromPages) Heap()->CountAllocation(size);
    }
    if (memory == nullptr) memory = Heap()->Allocate(size);
    auto* block = static_cast<Block*>(memory);
    block->Size = size;
    block->FromPages = fromPages;
    return block;
}

void NodeArena::FreeBlock(Block* block) {
    const size_t size = block->Size;
    if (!block->FromPages) {
        Heap()->Deallocate(block, size);
        return;
    }
    Heap()->CountDeallocation(size);
    if (size == Platform::HugePageSize && SpareBlocks::Instance().Keep(block)) return;
    Platform::FreePages(block, size);
}

NodeArena::Scope::Scope(NodeArena& arena) : previous(current) { current = &arena; }

NodeArena::Scope::~Scope() { current = previous; }

void* NodeArena::Reuse(size_t sizeClass) {
    FreeEntry* entry = freeLists[sizeClass];
    char* memory = reinterpret_cast<char*>(entry) - Granule;
    Unpoison(memory, sizeClass * Granule);
    freeLists[sizeClass] = entry->Next;
    return memory;
}

void* NodeArena::AllocateFromNewBlock(size_t size) {
    // A piece too large for its header to record its size gets a block of its own, after which
    // the current block goes on.
    if (size > LargestRecordedSize) {
        Block* block = AllocateBlock(size + Rounded(sizeof(Block)));
        block->End = block->First() + size;
        block->Next = nullptr;
        (lastBlock != nullptr ? lastBlock->Next : firstBlock) = block;
        lastBlock = block;
        return block->First();
    }
    // Blocks grow with the tree, so that a large parse takes few of them.
    size_t blockSize = std::max(nextBlockSize, size + Rounded(sizeof(Block)));
    nextBlockSize = std::min(nextBlockSize * 2, LargestBlock);
    if (currentBlock != nullptr) currentBlock->End = cursor;
    Block* block = AllocateBlock(blockSize);
    block->Next = nullptr;
    (lastBlock != nullptr ? lastBlock->Next : firstBlock) = block;
    lastBlock = block;
    currentBlock = block;
    cursor = block->First();
    limit = reinterpret_cast<char*>(block) + block->Size;
    Poison(cursor, limit - cursor);
    void* memory = cursor;
    cursor += size;
    Unpoison(memory, size);
    return memory;
}

void NodeArena::Release(uintptr_t* header, size_t size) {
    *header &= ~KindBits;
    size = Rounded(size);
    size_t sizeClass = size / Granule;
    char* afterHeader = reinterpret_cast<char*>(header) + Granule;
    if (reuse && sizeClass < ReusedSizes) {
        auto* entry = reinterpret_cast<FreeEntry*>(afterHeader);
        entry->Next = freeLists[sizeClass];
        freeLists[sizeClass] = entry;
    }
    Poison(afterHeader, size - Granule);
}

void* AllocateHeapNodeMemory(size_t size) {
    auto* header = static_cast<uintptr_t*>(Heap()->Allocate(size + NodeArena::Granule));
    *header = 0;
    return header + 1;
}

void FreeNodeMemory(void* memory, size_t size) {
    if (memory == nullptr) return;
    auto* header = static_cast<uintptr_t*>(memory) - 1;
    const size_t total = NodeArena::Rounded(size) + NodeArena::Granule;
    if (NodeArena* arena = ArenaOf(memory))
        arena->Release(header, total);
    else
        Heap()->Deallocate(header, size + NodeArena::Granule);
}

}  // namespace Mivra
