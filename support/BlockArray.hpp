#pragma once

#include <cstdint>
#include <cstring>

#include "support/Array.hpp"
#include "support/Memory.hpp"

namespace Vorn {

// A growable array of T pointers kept in pages of 64 entries. Growing only replaces the small
// table of page pointers, so every entry keeps its address for the array's life. Entry i
// lives in page i / 64 at position i % 64. The array never owns what its entries point to.
template <typename T>
class BlockArray {
public:
    static constexpr uint32_t PageEntries = 64;

    BlockArray() : heap(Memory::GetGlobalHeap()) {}
    explicit BlockArray(Memory::Heap* heap) : heap(heap) {}

    // An empty array on the other's heap with a copy of its entries.
    BlockArray(const BlockArray& other) : heap(other.heap) { *this = other; }

    // Takes the other's count (reserving when needed) and copies its entries page by page.
    BlockArray& operator=(const BlockArray& other) {
        if (this == &other) return *this;
        if (count != other.count) {
            if (capacity < other.count) Reserve(other.count);
            count = other.count;
        }
        if (other.count == 0) return *this;
        uint32_t lastPage = (count - 1) / PageEntries;
        for (uint32_t page = 0; page < lastPage; ++page)
            std::memcpy(pageTable[page], other.pageTable[page], PageBytes);
        uint32_t lastEntries = count % PageEntries == 0 ? PageEntries : count % PageEntries;
        std::memcpy(pageTable[lastPage], other.pageTable[lastPage], lastEntries * sizeof(T*));
        return *this;
    }

    // Frees every page and the page table.
    ~BlockArray() {
        uint32_t pageCount = capacity / PageEntries;
        for (uint32_t page = 0; page < pageCount; ++page) heap->Deallocate(pageTable[page], PageBytes);
        if (pageTable != nullptr) heap->Deallocate(pageTable, pageCount * sizeof(T**));
    }

    // Ensures room for n entries, rounded up to whole pages. Existing pages are kept.
    BlockArray& Reserve(uint32_t n) {
        if (capacity >= n) return *this;
        n = (n + PageEntries - 1) / PageEntries * PageEntries;
        uint32_t newPageCount = n / PageEntries;
        uint32_t oldPageCount = capacity / PageEntries;
        auto** newTable = static_cast<T***>(heap->Allocate(newPageCount * sizeof(T**)));
        if (oldPageCount != 0) std::memcpy(newTable, pageTable, oldPageCount * sizeof(T**));
        if (capacity != 0) heap->Deallocate(pageTable, oldPageCount * sizeof(T**));
        for (uint32_t page = oldPageCount; page < newPageCount; ++page)
            newTable[page] = static_cast<T**>(heap->Allocate(PageBytes));
        pageTable = newTable;
        capacity = n;
        return *this;
    }

    // Appends pointer and returns it; a null pointer is not stored and null is returned.
    T* PushBack(T* pointer) {
        if (pointer == nullptr) return nullptr;
        if (count >= capacity) Reserve(capacity + 1);
        *(*this)[count] = pointer;
        ++count;
        return pointer;
    }

    // Appends the address of every non-null entry to target, in index order, after giving
    // target room for all entries.
    void AppendNonNullTo(Array<T**>& target) {
        uint32_t needed = target.Size() + count;
        if (target.Capacity() < needed) target.SetCapacity(needed);
        for (uint32_t i = 0; i < count; ++i)
            if (*(*this)[i] != nullptr) target.PushBack((*this)[i]);
    }

    // Empties the array; the pages stay for reuse.
    void ResetCount() { count = 0; }

    // The address of entry i; no bounds check.
    T** operator[](uint32_t index) const { return pageTable[index / PageEntries] + index % PageEntries; }
    uint32_t Size() const { return count; }
    uint32_t Capacity() const { return capacity; }

private:
    static constexpr size_t PageBytes = PageEntries * sizeof(T*);

    Memory::Heap* heap;
    uint32_t count = 0;
    // Entries the allocated pages hold, always a multiple of PageEntries.
    uint32_t capacity = 0;
    // capacity / PageEntries page pointers, or null while capacity is 0.
    T*** pageTable = nullptr;
};

}  // namespace Vorn
