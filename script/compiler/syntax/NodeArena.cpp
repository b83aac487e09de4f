#include "script/compiler/syntax/NodeArena.hpp"

#include <algorithm>

#include "support/Memory.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MIVRA_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define MIVRA_UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#else
#define MIVRA_POISON(memory, size) ((void)(memory), (void)(size))
#define MIVRA_UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif

namespace Mivra {
namespace {

thread_local NodeArena* currentArena = nullptr;

constexpr size_t Granule = 8;
constexpr size_t LargestBlock = 1024 * 1024;

size_t Rounded(size_t size) { return (size + Granule - 1) & ~(Granule - 1); }

Vorn::Memory::Heap* Heap() { return Vorn::Memory::GetGlobalHeap(); }

}  // namespace

NodeArena::~NodeArena() {
    while (blocks != nullptr) {
        Block* next = blocks->Next;
        MIVRA_UNPOISON(blocks, blocks->Size);
        Heap()->Deallocate(blocks, blocks->Size);
        blocks = next;
    }
}

NodeArena* NodeArena::Current() { return currentArena; }

NodeArena::Scope::Scope(NodeArena& arena) : previous(currentArena) { currentArena = &arena; }

NodeArena::Scope::~Scope() { currentArena = previous; }

void* NodeArena::Allocate(size_t size) {
    size = Rounded(size);
    size_t sizeClass = size / Granule;
    if (sizeClass < ReusedSizes && freeLists[sizeClass] != nullptr) {
        FreeEntry* entry = freeLists[sizeClass];
        MIVRA_UNPOISON(entry, size);
        freeLists[sizeClass] = entry->Next;
        return entry;
    }
    if (static_cast<size_t>(limit - cursor) < size) {
        // Blocks grow with the tree, so that a large parse takes few of them.
        size_t blockSize = std::max(nextBlockSize, size + sizeof(Block));
        nextBlockSize = std::min(nextBlockSize * 2, LargestBlock);
        auto* block = static_cast<Block*>(Heap()->Allocate(blockSize));
        block->Next = blocks;
        block->Size = blockSize;
        blocks = block;
        cursor = reinterpret_cast<char*>(block) + Rounded(sizeof(Block));
        limit = reinterpret_cast<char*>(block) + blockSize;
        MIVRA_POISON(cursor, limit - cursor);
    }
    void* memory = cursor;
    cursor += size;
    MIVRA_UNPOISON(memory, size);
    return memory;
}

void NodeArena::Release(void* memory, size_t size) {
    size = Rounded(size);
    size_t sizeClass = size / Granule;
    if (sizeClass < ReusedSizes) {
        auto* entry = static_cast<FreeEntry*>(memory);
        entry->Next = freeLists[sizeClass];
        freeLists[sizeClass] = entry;
        MIVRA_POISON(entry, size);
        return;
    }
    MIVRA_POISON(memory, size);
}

void* AllocateNodeMemory(size_t size) {
    NodeArena* arena = currentArena;
    size_t total = size + Granule;
    auto* memory = static_cast<NodeArena**>(arena != nullptr ? arena->Allocate(total) : Heap()->Allocate(total));
    *memory = arena;
    return memory + 1;
}

void FreeNodeMemory(void* memory, size_t size) {
    if (memory == nullptr) return;
    NodeArena** header = static_cast<NodeArena**>(memory) - 1;
    size_t total = size + Granule;
    if (*header != nullptr)
        (*header)->Release(header, total);
    else
        Heap()->Deallocate(header, total);
}

}  // namespace Mivra
