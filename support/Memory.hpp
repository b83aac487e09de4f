#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Vorn {

class BlockArena;

// An intrusive list link. A node embeds it to live in a circular doubly linked list whose
// sentinel is another LinkBase.
struct LinkBase {
    LinkBase* next = this;
    LinkBase* prev = this;

    bool IsAlone() const { return next == this; }
    void InsertBefore(LinkBase* position);
    void Unlink();
};

namespace Memory {

// Counters of one node of the memory graph, or a sum of several nodes.
struct Statistics {
    uint32_t totalAllocations = 0;
    uint32_t liveAllocations = 0;
    uint32_t bytesInUse = 0;
    uint32_t peak = 0;
};

// A named node of the memory graph. The graph only counts: blocks come from malloc and go
// back to free. Nodes live in static storage and are never freed.
class Graph : public LinkBase {
public:
    static constexpr uint32_t MaxNameLength = 31;

    Graph(const char* nameBegin, const char* nameEnd, Graph* parent);
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    virtual void Visit();
    virtual ~Graph();

    const char* Name() const { return name; }
    uint32_t NameLength() const { return nameLength; }
    Graph* Parent() const { return parent; }
    Statistics Counters() const;

    // Adds the counters of this node and of every descendant, depth first in children order.
    void SumStatistics(Statistics& record) const;

protected:
    // Counted with relaxed atomics: the WebSocket threads allocate on the Global heap while
    // the main thread does, and the totals only need to be exact once they are quiet.
    std::atomic<uint32_t> totalAllocations{0};
    std::atomic<uint32_t> liveAllocations{0};
    std::atomic<uint32_t> bytesInUse{0};
    std::atomic<uint32_t> peak{0};

private:
    char name[MaxNameLength + 1] = {};
    uint32_t nameLength = 0;
    Graph* parent;
    LinkBase children;
};

class Root : public Graph {
public:
    Root(const char* nameBegin, const char* nameEnd) : Graph(nameBegin, nameEnd, nullptr) {}
};

class Heap : public Graph {
public:
    using Graph::Graph;
    // A heap whose blocks come from the arena, which is not owned: Deallocate only counts, and
    // the memory goes with the arena. For objects that are all freed at once.
    Heap(const char* nameBegin, const char* nameEnd, Graph* parent, BlockArena* arena);

    // Null, and nothing counted, when the allocator has no block of that size.
    void* Allocate(size_t size);
    // As Allocate, every byte of the block zero: memory that the system gives zero-filled is
    // not written, so a large block costs nothing until it is used.
    void* AllocateZeroed(size_t size);
    void Deallocate(void* pointer, size_t size);
    // Moves the block of oldSize bytes to one of newSize bytes, its first bytes as they were,
    // counted as the new block's allocation and then the old one's release. The C heap may grow
    // or shrink the block in place, or move a large one without copying it. Null, with the old
    // block kept and nothing counted, when the allocator has no block of that size.
    void* Reallocate(void* pointer, size_t oldSize, size_t newSize);

    // The bookkeeping of Allocate and Deallocate without touching the allocator, for
    // containers that move blocks with an allocator of their own.
    void CountAllocation(size_t size);
    void CountDeallocation(size_t size);

    // Gathers the statistics of this heap's subtree into record; prints nothing.
    virtual void PrintStatistics(uint32_t depth, void* context, Statistics& record);

private:
    // The bookkeeping of a heap on an arena. An arena serves one thread at a time, and so does
    // its heap: the counters change without locked instructions.
    void CountArenaAllocation(size_t size);
    void CountArenaDeallocation(size_t size);

    BlockArena* arena = nullptr;
};

// Builds the root, "Static" and "Global" on first use; later calls return at once.
void EnsureMemoryGraph();
Root* GetRoot();
Heap* GetStaticHeap();

// The heap "Global" once the graph is built, null before: zero-initialised, so containers
// constructed during static initialisation find it null and build the graph.
extern Heap* globalHeap;

// Inlined into every container that starts on the heap "Global".
inline Heap* GetGlobalHeap() {
    if (globalHeap == nullptr) EnsureMemoryGraph();
    return globalHeap;
}

// The walk that language shut-down makes over the graph; it changes nothing.
void VisitMemoryGraph();

}  // namespace Memory
}  // namespace Vorn
