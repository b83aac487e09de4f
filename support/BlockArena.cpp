#include "support/BlockArena.hpp"

#include <algorithm>
#include <cstdlib>

#include "support/Memory.hpp"

namespace Vorn {

namespace {

constexpr size_t LargestBlock = 64 * 1024;

uintptr_t AlignUp(uintptr_t address, size_t alignment) { return (address + alignment - 1) & ~(alignment - 1); }

}  // namespace

BlockArena::~BlockArena() {
    while (last != nullptr) {
        Block* previous = last->Previous;
        Memory::GetGlobalHeap()->Deallocate(last, last->Size);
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
    auto* block = static_cast<Block*>(Memory::GetGlobalHeap()->Allocate(blockSize));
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
