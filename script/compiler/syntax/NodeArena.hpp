#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace Mivra {

// What a piece of node memory holds, recorded in the word before it: a sweep over an arena
// gives back what its nodes and syntax types hold without walking the tree.
enum class NodeMemoryKind : uintptr_t { GivenBack = 0, Node = 1, Type = 2, Page = 3 };

// Memory for the nodes, syntax types and list pages that one parse makes: bump allocation from
// blocks that the arena frees all at once when it is destroyed. Memory given back before then
// is kept for the next request of the same size, so that backtracking reuses what it dropped.
// An arena is used by one thread at a time.
//
// The word before each piece of memory records the arena, what the memory holds and its size,
// so that ForEachLive reads the pieces one after another in the order of their addresses.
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

    // The memory handed out from one block.
    struct Span {
        const char* First;
        const char* End;

        bool Holds(const void* memory) const {
            const auto address = reinterpret_cast<uintptr_t>(memory);
            return address >= reinterpret_cast<uintptr_t>(First) && address < reinterpret_cast<uintptr_t>(End);
        }
    };

    // Calls visit(kind, memory, span) for every node and syntax type made here and not given
    // back, with the span of its block, block by block from the oldest, in the order of their
    // addresses. The visit may give back memory of this arena but must not take any.
    template <typename Visit>
    void ForEachLive(Visit&& visit);

private:
    friend void* AllocateNodeMemory(size_t size, NodeMemoryKind kind);
    friend void* AllocateHeapNodeMemory(size_t size);
    friend void FreeNodeMemory(void* memory, size_t size);
    friend NodeArena* ArenaOf(const void* memory);

    static constexpr size_t Granule = 8;
    static constexpr size_t Rounded(size_t size) { return (size + Granule - 1) & ~(Granule - 1); }

    // The word before a piece of memory: the arena's address in the low 48 bits, whose lowest
    // two are free for the kind, and the size of the piece with that word, in granules, in the
    // high 16 bits. A piece too large for them is alone in its block, and records 0.
    static constexpr uintptr_t KindBits = 3;
    static constexpr uintptr_t ArenaBits = (uintptr_t{1} << 48) - 1 - KindBits;
    static constexpr unsigned SizeShift = 48;
    static constexpr size_t LargestRecordedSize = ((size_t{1} << (64 - SizeShift)) - 1) * Granule;
    static uintptr_t Header(const NodeArena* arena, NodeMemoryKind kind, size_t size) {
        const uintptr_t granules = size <= LargestRecordedSize ? size / Granule : 0;
        return reinterpret_cast<uintptr_t>(arena) | static_cast<uintptr_t>(kind) | (granules << SizeShift);
    }

    // At a multiple of 8 bytes: memory given back of that size, or else the next bytes of the
    // current block. Run for every node, so defined here to be inlined.
    void* Allocate(size_t size) {
        size = Rounded(size);
        const size_t sizeClass = size / Granule;
        if (sizeClass < ReusedSizes && freeLists[sizeClass] != nullptr) return Reuse(sizeClass);
        if (size > LargestRecordedSize || static_cast<size_t>(limit - cursor) < size) return AllocateFromNewBlock(size);
        void* memory = cursor;
        cursor += size;
        Unpoison(memory, size);
        return memory;
    }
    // Memory of the size class from its list.
    void* Reuse(size_t sizeClass);
    // Memory at the start of a new block, or of a block of its own.
    void* AllocateFromNewBlock(size_t size);
    // Marks the memory, which starts with its header word, as given back, and keeps it for
    // reuse when it may be.
    void Release(uintptr_t* header, size_t size);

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
        // The next newer block.
        Block* Next;
        size_t Size;
        // Where the memory handed out from the block ends; set when the arena moves on to
        // another block, and for the current block when it is swept.
        char* End;
        bool FromPages;

        char* First() { return reinterpret_cast<char*>(this) + Rounded(sizeof(Block)); }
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
    // The blocks from the oldest, linked by Next; the current one is the newest but for blocks
    // of one piece.
    Block* firstBlock = nullptr;
    Block* lastBlock = nullptr;
    Block* currentBlock = nullptr;
    size_t nextBlockSize = 16 * 1024;
    bool reuse = true;
    // Each entry lies just after the header word of its piece.
    FreeEntry* freeLists[ReusedSizes] = {};
};

template <typename Visit>
void NodeArena::ForEachLive(Visit&& visit) {
    if (currentBlock != nullptr) currentBlock->End = cursor;
    for (Block* block = firstBlock; block != nullptr; block = block->Next) {
        const Span span{block->First(), block->End};
        for (char* piece = block->First(); piece < block->End;) {
            const uintptr_t header = *reinterpret_cast<const uintptr_t*>(piece);
            const auto kind = static_cast<NodeMemoryKind>(header & KindBits);
            if (kind == NodeMemoryKind::Node || kind == NodeMemoryKind::Type) visit(kind, piece + Granule, span);
            const size_t granules = header >> SizeShift;
            piece = granules != 0 ? piece + granules * Granule : block->End;
        }
    }
}

// Node memory from the heap "Global", recorded as such.
void* AllocateHeapNodeMemory(size_t size);

// Memory for a syntax node, a syntax type or a page of a node list, as the kind tells: from the
// current arena when one is open, from the heap "Global" otherwise. Either way the word before
// the memory records where it came from, so that FreeNodeMemory gives it back there.
inline void* AllocateNodeMemory(size_t size, NodeMemoryKind kind) {
    NodeArena* arena = NodeArena::current;
    if (arena == nullptr) return AllocateHeapNodeMemory(size);
    const size_t total = NodeArena::Rounded(size) + NodeArena::Granule;
    auto* header = static_cast<uintptr_t*>(arena->Allocate(total));
    *header = NodeArena::Header(arena, kind, total);
    return header + 1;
}
void FreeNodeMemory(void* memory, size_t size);

// The arena that the memory, made by AllocateNodeMemory, came from; null for the heap.
inline NodeArena* ArenaOf(const void* memory) {
    return reinterpret_cast<NodeArena*>(static_cast<const uintptr_t*>(memory)[-1] & NodeArena::ArenaBits);
}

}  // namespace Mivra
