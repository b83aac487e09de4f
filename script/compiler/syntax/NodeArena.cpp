#include "script/compiler/syntax/NodeArena.hpp"

#include <algorithm>

#include "platform/os/PageMemory.hpp"
#include "support/CriticalSection.hpp"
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
// Blocks grow to one huge page, which a large tree then takes one at a time.
constexpr size_t LargestBlock = Platform::HugePageSize;

size_t Rounded(size_t size) { return (size + Granule - 1) & ~(Granule - 1); }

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

NodeArena::~NodeArena() {
    while (blocks != nullptr) {
        Block* next = blocks->Next;
        MIVRA_UNPOISON(blocks, blocks->Size);
        FreeBlock(blocks);
        blocks = next;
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
        Block* block = AllocateBlock(blockSize);
        block->Next = blocks;
        blocks = block;
        cursor = reinterpret_cast<char*>(block) + Rounded(sizeof(Block));
        limit = reinterpret_cast<char*>(block) + block->Size;
        MIVRA_POISON(cursor, limit - cursor);
    }
    void* memory = cursor;
    cursor += size;
    MIVRA_UNPOISON(memory, size);
    return memory;
}

void NodeArena::Release(void* memory, size_t size) {
    if (!reuse) return;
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
