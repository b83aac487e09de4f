/*
 * Keeps a tree of named nodes that count allocations, and hands out the blocks those counts
 * describe. A heap takes its blocks from the C allocator and counts with atomic
 * read-modify-writes, or takes them from an arena and counts with plain loads and stores. Each
 * node sits in its parent's circular child list, which the visit, the summing of statistics and
 * the destructor walk. The root and its two heaps are built in static storage the first time one
 * of the accessors needs them.
 */
#include "support/Memory.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "support/BlockArena.hpp"

namespace Vorn {

// The element must be in no list, since its old neighbours are not mended. position->prev is read
// before it is overwritten; in an empty list it is the sentinel itself, so both of the sentinel's
// links end up at this element.
void LinkBase::InsertBefore(LinkBase* position) {
    next = position;
    prev = position->prev;
    prev->next = this;
    position->prev = this;
}

void LinkBase::Unlink() {
    prev->next = next;
    next->prev = prev;
    // Pointing at itself again makes IsAlone true and a repeated Unlink harmless.
    next = prev = this;
}

namespace Memory {

Graph::Graph(const char* nameBegin, const char* nameEnd, Graph* parent) : parent(parent) {
    // A longer name is cut to 31 bytes; the array has 32 and starts zeroed, so the name stays
    // NUL-terminated.
    size_t length = std::min<size_t>(static_cast<size_t>(nameEnd - nameBegin), MaxNameLength);
    std::memcpy(name, nameBegin, length);
    nameLength = static_cast<uint32_t>(length);
    if (parent != nullptr) InsertBefore(&parent->children);
}

void Graph::Visit() {
    for (LinkBase* child = children.next; child != &children; child = child->next)
        static_cast<Graph*>(child)->Visit();
}

Graph::~Graph() {
    while (!children.IsAlone()) {
        auto* child = static_cast<Graph*>(children.next);
        // The destructor does not take a node out of its parent's list, so unlinking here is what
        // lets the loop end. The child is destroyed in place and not deleted, because its storage
        // is not from the heap.
        child->Unlink();
        child->~Graph();
    }
}

Statistics Graph::Counters() const {
    return {totalAllocations.load(std::memory_order_relaxed), liveAllocations.load(std::memory_order_relaxed),
            bytesInUse.load(std::memory_order_relaxed), peak.load(std::memory_order_relaxed)};
}

void Graph::SumStatistics(Statistics& record) const {
    Statistics own = Counters();
    record.totalAllocations += own.totalAllocations;
    record.liveAllocations += own.liveAllocations;
    record.bytesInUse += own.bytesInUse;
    // Peaks are added although they may lie at different times: two heaps that each once reached
    // 100 bytes give 200, an upper bound on their joint peak.
    record.peak += own.peak;
    for (const LinkBase* child = children.next; child != &children; child = child->next)
        static_cast<const Graph*>(child)->SumStatistics(record);
}

void Heap::CountAllocation(size_t size) {
    // fetch_add answers the count before the addition, so size is added again to get the total
    // this call produced.
    uint32_t inUse = bytesInUse.fetch_add(static_cast<uint32_t>(size), std::memory_order_relaxed) +
                     static_cast<uint32_t>(size);
    liveAllocations.fetch_add(1, std::memory_order_relaxed);
    totalAllocations.fetch_add(1, std::memory_order_relaxed);
    uint32_t oldPeak = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads oldPeak, so the loop ends once this total is stored or another
    // thread has stored one at least as high.
    while (inUse > oldPeak && !peak.compare_exchange_weak(oldPeak, inUse, std::memory_order_relaxed)) {
    }
}

void Heap::CountDeallocation(size_t size) {
    liveAllocations.fetch_sub(1, std::memory_order_relaxed);
    bytesInUse.fetch_sub(static_cast<uint32_t>(size), std::memory_order_relaxed);
}

namespace {

// Adds n to a counter that no other thread changes meanwhile, with a plain load and store
// instead of a locked read-modify-write, and answers the new count.
uint32_t AddAlone(std::atomic<uint32_t>& counter, uint32_t n) {
    const uint32_t sum = counter.load(std::memory_order_relaxed) + n;
    counter.store(sum, std::memory_order_relaxed);
    return sum;
}

}  // namespace

void Heap::CountArenaAllocation(size_t size) {
    const uint32_t inUse = AddAlone(bytesInUse, static_cast<uint32_t>(size));
    AddAlone(liveAllocations, 1);
    AddAlone(totalAllocations, 1);
    if (inUse > peak.load(std::memory_order_relaxed)) peak.store(inUse, std::memory_order_relaxed);
}

void Heap::CountArenaDeallocation(size_t size) {
    // Unsigned addition wraps, so adding 2^32 - 1 subtracts one; likewise a size of 24 adds
    // 4294967272, which takes 24 off.
    AddAlone(liveAllocations, static_cast<uint32_t>(-1));
    AddAlone(bytesInUse, static_cast<uint32_t>(-size));
}

Heap::Heap(const char* nameBegin, const char* nameEnd, Graph* parent, BlockArena* arena)
    : Graph(nameBegin, nameEnd, parent), arena(arena) {}

void* Heap::Allocate(size_t size) {
    if (arena == nullptr) {
        void* block = std::malloc(size);
        if (block != nullptr) CountAllocation(size);
        return block;
    }
    // A value that needs more than 8 bytes of alignment has a size that is a multiple of it.
    constexpr size_t largest = alignof(std::max_align_t);
    // Where largest is 16, a size of 48 is aligned to 16 and a size of 24 to 8.
    void* block = arena->Allocate(size, size % largest == 0 ? largest : 8);
    if (block != nullptr) CountArenaAllocation(size);
    return block;
}

void* Heap::AllocateZeroed(size_t size) {
    if (arena != nullptr) {
        void* block = Allocate(size);
        return block != nullptr ? std::memset(block, 0, size) : nullptr;
    }
    void* block = std::calloc(1, size);
    if (block != nullptr) CountAllocation(size);
    return block;
}

// The size must be the one the block was allocated with: nothing here looks it up, and the
// counters would drift.
void Heap::Deallocate(void* pointer, size_t size) {
    if (arena != nullptr) {
        CountArenaDeallocation(size);
        return;
    }
    CountDeallocation(size);
    std::free(pointer);
}

void* Heap::Reallocate(void* pointer, size_t oldSize, size_t newSize) {
    if (arena != nullptr) {
        void* block = Allocate(newSize);
        if (block == nullptr) return nullptr;
        std::memcpy(block, pointer, std::min(oldSize, newSize));
        Deallocate(pointer, oldSize);
        return block;
    }
    void* block = std::realloc(pointer, newSize);
    if (block == nullptr) return nullptr;
    // The new size is counted before the old one is released, as on the arena path, so the peak
    // sees both: growing a lone block from 100 to 200 bytes records 300.
    CountAllocation(newSize);
    CountDeallocation(oldSize);
    return block;
}

void Heap::PrintStatistics(uint32_t, void*, Statistics& record) { SumStatistics(record); }

namespace {

// The three nodes live in one static area built in place on first use, so that containers
// constructed during static initialisation, and destroyed during exit, always find a heap.
struct MemoryGraphStorage {
    // Raw bytes have no destructor to run at exit, which keeps the nodes usable by static objects
    // destroyed late.
    alignas(Root) unsigned char root[sizeof(Root)];
    alignas(Heap) unsigned char staticHeap[sizeof(Heap)];
    alignas(Heap) unsigned char globalHeap[sizeof(Heap)];
};

MemoryGraphStorage graphStorage;
Root* rootNode = nullptr;

Heap* BuildHeap(unsigned char* storage, const char* name, Graph* parent) {
    return new (storage) Heap(name, name + std::strlen(name), parent);
}

}  // namespace

Heap* globalHeap = nullptr;

// No lock guards the building, so the first call has to finish before other threads use the graph.
void EnsureMemoryGraph() {
    if (rootNode != nullptr) return;
    static const char rootName[] = "Root";
    rootNode = new (graphStorage.root) Root(rootName, rootName + 4);
    // The result can be dropped because the constructor links the heap into the root's children.
    BuildHeap(graphStorage.staticHeap, "Static", rootNode);
    globalHeap = BuildHeap(graphStorage.globalHeap, "Global", rootNode);
}

Root* GetRoot() {
    EnsureMemoryGraph();
    return rootNode;
}

Heap* GetStaticHeap() {
    EnsureMemoryGraph();
    return std::launder(reinterpret_cast<Heap*>(graphStorage.staticHeap));
}

void VisitMemoryGraph() {
    EnsureMemoryGraph();
    rootNode->Visit();
}

}  // namespace Memory
}  // namespace Vorn
