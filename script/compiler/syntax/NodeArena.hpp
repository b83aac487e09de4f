#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace Mivra {

// Memory for the nodes, syntax types and list pages that one parse makes: bump allocation from
// blocks that the arena frees all at once when it is destroyed. Memory given back before then
// is kept for the next request of the same size, so that backtracking reuses what it dropped.
// An arena is used by one thread at a time.
class NodeArena {
public:
    NodeArena() = default;
    // A copy starts empty: what an arena made stays with that arena.
    NodeArena(const NodeArena&) : NodeArena() {}
    NodeArena& operator=(const NodeArena&) = delete;
    ~NodeArena();

    // Keeps no more of the memory given back: the arena is about to be freed, and what its
    // tree's teardown gives back would only be threaded onto lists that no one reads.
    void StopReuse() { reuse = false; }

    // The arena that this thread's nodes come from while a scope is open; null otherwise.
    static NodeArena* Current() { return current; }

    // Makes the arena the current one of this thread until the scope ends.
    class Scope {
    public:
        explicit Scope(NodeArena& arena);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        NodeArena* previous;
    };

private:
    friend void* AllocateNodeMemory(size_t size);
    friend void* AllocateHeapNodeMemory(size_t size);
    friend void FreeNodeMemory(void* memory, size_t size);

    static constexpr size_t Granule = 8;
    static constexpr size_t Rounded(size_t size) { return (size + Granule - 1) & ~(Granule - 1); }

    // At a multiple of 8 bytes: memory given back of that size, or else the next bytes of the
    // current block. Run for every node, so defined here to be inlined.
    void* Allocate(size_t size) {
        size = Rounded(size);
        const size_t sizeClass = size / Granule;
        if (sizeClass < ReusedSizes && freeLists[sizeClass] != nullptr) return Reuse(sizeClass);
        if (static_cast<size_t>(limit - cursor) < size) return AllocateFromNewBlock(size);
        void* memory = cursor;
        cursor += size;
        Unpoison(memory, size);
        return memory;
    }
    // Memory of the size class from its list.
    void* Reuse(size_t sizeClass);
    // Memory at the start of a new block.
    void* AllocateFromNewBlock(size_t size);
    void Release(void* memory, size_t size);

    // Arena memory not handed out is marked unusable for the address sanitizer.
    static void Poison(void* memory, size_t size) {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_POISON_MEMORY_REGION(memory, size);
#else
        (void)memory;
        (void)size;
#endif
    }
    static void Unpoison(void* memory, size_t size) {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(memory, size);
#else
        (void)memory;
        (void)size;
#endif
    }

    static thread_local constinit NodeArena* current;

    struct Block {
        Block* Next;
        size_t Size;
        bool FromPages;
    };
    // A block of at least size bytes, which records its size and where it came from.
    static Block* AllocateBlock(size_t size);
    static void FreeBlock(Block* block);

    struct FreeEntry {
        FreeEntry* Next;
    };
    // Given-back memory of 8, 16, ... bytes up to this many times 8 is reused.
    static constexpr size_t ReusedSizes = 64;

    char* cursor = nullptr;
    char* limit = nullptr;
    Block* blocks = nullptr;
    size_t nextBlockSize = 16 * 1024;
    bool reuse = true;
    FreeEntry* freeLists[ReusedSizes] = {};
};

// Node memory from the heap "Global", recorded as such.
void* AllocateHeapNodeMemory(size_t size);

// Memory for a syntax node, a syntax type or a page of a node list: from the current arena
// when one is open, from the heap "Global" otherwise. Either way a word before the memory
// records where it came from, so that FreeNodeMemory gives it back there.
inline void* AllocateNodeMemory(size_t size) {
    NodeArena* arena = NodeArena::current;
    if (arena == nullptr) return AllocateHeapNodeMemory(size);
    auto* memory = static_cast<NodeArena**>(arena->Allocate(size + NodeArena::Granule));
    *memory = arena;
    return memory + 1;
}
void FreeNodeMemory(void* memory, size_t size);

// The arena that the memory, made by AllocateNodeMemory, came from; null for the heap.
inline NodeArena* ArenaOf(const void* memory) { return static_cast<NodeArena* const*>(memory)[-1]; }

}  // namespace Mivra
