#include "support/BlockArena.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/os/PageMemory.hpp"
#include "support/Memory.hpp"

namespace Vorn {

namespace {

constexpr size_t LargestSmallBlock = 64 * 1024;
constexpr size_t HugeBlock = Platform::HugePageSize;
// An arena that holds this much, such as the library of a large script, opens huge blocks from
// then on. The libraries of the game and the core library stay below it, in small blocks.
constexpr size_t LargeArena = 2 * HugeBlock;

uintptr_t AlignUp(uintptr_t address, size_t alignment) { return (address + alignment - 1) & ~(alignment - 1); }

// Blocks of the largest small size and huge blocks that destroyed arenas left, kept for the
// arenas after them: a library compiled after the one it replaces takes the same memory instead
// of memory that the allocator gave back to the system and has to fault in again. Spare blocks
// are not counted on any heap.
class SpareBlocks {
public:
    static constexpr size_t MaxBytes = 64 * 1024 * 1024;

    // Never destroyed: arenas may go while static objects are destroyed.
    static SpareBlocks& Instance() {
        static auto* spares = new SpareBlocks();
        return *spares;
    }

    static bool IsKept(size_t size) { return size == LargestSmallBlock || size == HugeBlock; }

    // False when the block would take the list past MaxBytes.
    bool Keep(void* block, size_t size) {
        std::lock_guard<std::mutex> guard(lock);
        if (keptBytes + size > MaxBytes) return false;
        void*& first = FirstOfSize(size);
        *static_cast<void**>(block) = first;
        first = block;
        keptBytes += size;
        return true;
    }

    // Null when there is none of the size.
    void* Take(size_t size) {
        std::lock_guard<std::mutex> guard(lock);
        void*& first = FirstOfSize(size);
        void* block = first;
        if (block == nullptr) return nullptr;
        first = *static_cast<void**>(block);
        keptBytes -= size;
        return block;
    }

private:
    void*& FirstOfSize(size_t size) { return size == HugeBlock ? firstHuge : firstSmall; }

    std::mutex lock;
    void* firstSmall = nullptr;
    void* firstHuge = nullptr;
    size_t keptBytes = 0;
};

// Blocks of a huge page or more come straight from the system's pages.
bool ComesFromPages(size_t size) { return size >= HugeBlock; }

// A block from the spare list, or else from the system's pages or the heap "Global" by its
// size; counted on "Global" whichever it comes from. Null when none can be had.
void* AllocateBlock(size_t size) {
    Memory::Heap* global = Memory::GetGlobalHeap();
    void* block = SpareBlocks::IsKept(size) ? SpareBlocks::Instance().Take(size) : nullptr;
    if (block == nullptr && !ComesFromPages(size)) return global->Allocate(size);
    if (block == nullptr) block = Platform::AllocatePages(size);
    if (block != nullptr) global->CountAllocation(size);
    return block;
}

void FreeBlock(void* block, size_t size) {
    Memory::Heap* global = Memory::GetGlobalHeap();
    if (SpareBlocks::IsKept(size) && SpareBlocks::Instance().Keep(block, size)) {
        global->CountDeallocation(size);
    } else if (ComesFromPages(size)) {
        global->CountDeallocation(size);
        Platform::FreePages(block, size);
    } else {
        global->Deallocate(block, size);
    }
}

}  // namespace

BlockArena::~BlockArena() {
    while (last != nullptr) {
        Block* previous = last->Previous;
        FreeBlock(last, last->Size);
        last = previous;
    }
}

void* BlockArena::AllocateInNewBlock(size_t size, size_t alignment) {
    if (!OpenBlock(size, alignment)) return nullptr;
    const uintptr_t start = AlignUp(reinterpret_cast<uintptr_t>(cursor), alignment);
    cursor = reinterpret_cast<unsigned char*>(start + size);
    return reinterpret_cast<void*>(start);
}

size_t BlockArena::BlockSizeFor(size_t size, size_t alignment) const {
    const size_t needed = sizeof(Block) + alignment + size;
    if (nextBlockSize == HugeBlock) return AlignUp(needed, HugeBlock);
    return std::max(nextBlockSize, needed);
}

bool BlockArena::OpenBlock(size_t size, size_t alignment) {
    const size_t blockSize = BlockSizeFor(size, alignment);
    auto* block = static_cast<Block*>(AllocateBlock(blockSize));
    if (block == nullptr) return false;
    heldBytes += blockSize;
    nextBlockSize = heldBytes >= LargeArena ? HugeBlock : std::min(nextBlockSize * 2, LargestSmallBlock);
    block->Previous = last;
    block->Size = blockSize;
    last = block;
    cursor = reinterpret_cast<unsigned char*>(block + 1);
    limit = reinterpret_cast<unsigned char*>(block) + blockSize;
    return true;
}

}  // namespace Vorn
