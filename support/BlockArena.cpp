#include "support/BlockArena.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "support/Memory.hpp"

namespace Vorn {

namespace {

constexpr size_t LargestBlock = 64 * 1024;

uintptr_t AlignUp(uintptr_t address, size_t alignment) { return (address + alignment - 1) & ~(alignment - 1); }

// Blocks of the largest size that destroyed arenas left, kept for the arenas after them: a library
// compiled after the one it replaces takes the same memory instead of memory that the allocator
// gave back to the system and has to fault in again. Spare blocks are not counted on any heap.
class SpareBlocks {
public:
    static constexpr size_t MaxCount = 1024;

    // Never destroyed: arenas may go while static objects are destroyed.
    static SpareBlocks& Instance() {
        static auto* spares = new SpareBlocks();
        return *spares;
    }

    // False when the list is full.
    bool Keep(void* block) {
        std::lock_guard<std::mutex> guard(lock);
        if (count == MaxCount) return false;
        *static_cast<void**>(block) = first;
        first = block;
        ++count;
        return true;
    }

    // Null when there is none.
    void* Take() {
        std::lock_guard<std::mutex> guard(lock);
        void* block = first;
        if (block == nullptr) return nullptr;
        first = *static_cast<void**>(block);
        --count;
        return block;
    }

private:
    std::mutex lock;
    void* first = nullptr;
    size_t count = 0;
};

}  // namespace

BlockArena::~BlockArena() {
    Memory::Heap* global = Memory::GetGlobalHeap();
    while (last != nullptr) {
        Block* previous = last->Previous;
        if (last->Size == LargestBlock && SpareBlocks::Instance().Keep(last))
            global->CountDeallocation(LargestBlock);
        else
            global->Deallocate(last, last->Size);
        last = previous;
    }
}

void* BlockArena::Allocate(size_t size, size_t alignment) {
    auto start = AlignUp(reinterpret_cast<uintptr_t>(cursor), alignment);
    if (cursor == nullptr || start + size > reinterpret_cast<uintptr_t>(limit)) {
        if (!OpenBlock(size, alignment)) return nullptr;
        start = AlignUp(reinterpret_cast<uintptr_t>(cursor), alignment);
    }
    cursor = reinterpret_cast<unsigned char*>(start + size);
    return reinterpret_cast<void*>(start);
}

bool BlockArena::OpenBlock(size_t size, size_t alignment) {
    size_t blockSize = std::max(nextBlockSize, sizeof(Block) + alignment + size);
    Memory::Heap* global = Memory::GetGlobalHeap();
    void* spare = blockSize == LargestBlock ? SpareBlocks::Instance().Take() : nullptr;
    if (spare != nullptr) global->CountAllocation(LargestBlock);
    auto* block = static_cast<Block*>(spare != nullptr ? spare : global->Allocate(blockSize));
    if (block == nullptr) return false;
    nextBlockSize = std::min(nextBlockSize * 2, LargestBlock);
    block->Previous = last;
    block->Size = blockSize;
    last = block;
    cursor = reinterpret_cast<unsigned char*>(block + 1);
    limit = reinterpret_cast<unsigned char*>(block) + blockSize;
    return true;
}

}  // namespace Vorn
