#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "script/compiler/syntax/NodeArena.hpp"
#include "support/Array.hpp"

namespace Mivra {

class SyntaxNode;
class SyntaxType;

// The root class of the family a syntax class belongs to. Every slot of a tree holds a pointer
// to its family's root, so that walkers, cloning and destruction reach any child through the
// slot's address and may replace or detach the child there.
template <typename T>
struct SyntaxFamily {
    using Root = SyntaxNode;
};

template <>
struct SyntaxFamily<SyntaxType> {
    using Root = SyntaxType;
};

template <typename T>
using SyntaxRoot = typename SyntaxFamily<T>::Root;

// A pointer field that holds one node, or one syntax type, of class T (or null). Whether the
// field is a child or a reference is up to the node's slot operations, which report its slot.
template <typename T>
class Child {
public:
    using Root = SyntaxRoot<T>;

    Child() = default;
    Child(T* node) : node(node) {}
    Child& operator=(T* other) {
        node = other;
        return *this;
    }

    T* Get() const { return static_cast<T*>(node); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

    // The field's address: what slot operations report and walkers replace in place.
    Root** Slot() { return &node; }
    // Appends the slot when it holds something.
    void AppendTo(Vorn::Array<Root**>& slots) {
        if (node != nullptr) slots.PushBack(&node);
    }
    // The most slots WriteSlots writes.
    static constexpr uint32_t MostSlots() { return 1; }
    // Writes the slot to out when it holds something; answers the position after it.
    Root*** WriteSlots(Root*** out) {
        *out = &node;
        return out + (node != nullptr ? 1 : 0);
    }

private:
    Root* node = nullptr;
};

// A list of nodes, or of syntax types, of class T, kept in pages that never move: the address
// of an entry stays valid while the list grows, so a walker can replace an entry in place while
// a handler appends to the list. Entries may become null when a node is detached. Copies hold
// the same pointers.
//
// Most lists hold a few entries, so the first page holds four and each later page as many as
// all pages before it: a list of n entries takes about log2(n) pages, and only the small table
// of later pages is ever reallocated. Pages come from where the nodes come from.
template <typename T>
class NodeList {
public:
    using Root = SyntaxRoot<T>;

    NodeList() = default;
    NodeList(const NodeList& other) { AppendEntries(other); }
    NodeList& operator=(const NodeList& other) {
        if (this != &other) {
            Clear();
            AppendEntries(other);
        }
        return *this;
    }
    ~NodeList() { FreePages(); }

    // Gives back the pages that did not come from the arena, for a list that is not destroyed
    // because the arena is about to be freed whole.
    void FreePagesOutside(const NodeArena* arena) {
        if (firstPage == nullptr) return;
        FreePageOutside(firstPage, FirstPageEntries * sizeof(Root*), arena);
        for (uint32_t page = 1; page <= laterPageCount; ++page)
            FreePageOutside(laterPages[page - 1], PageEntries(page) * sizeof(Root*), arena);
        if (laterPageCount != 0) FreePageOutside(laterPages, laterPageCount * sizeof(Root**), arena);
    }

    // Appends the node and answers it; null is not appended.
    T* PushBack(T* node) {
        if (node != nullptr) Append(node);
        return node;
    }
    // Empties the list; the nodes are not deleted and the pages stay for reuse.
    void Clear() { count = 0; }

    uint32_t Size() const { return count; }
    // The entry at the index, which may be null; no bounds check.
    T* operator[](uint32_t index) const { return static_cast<T*>(*Slot(index)); }
    Root** Slot(uint32_t index) const {
        if (index < FirstPageEntries) return firstPage + index;
        uint32_t page = static_cast<uint32_t>(std::bit_width(index / FirstPageEntries));
        return laterPages[page - 1] + (index - PageEntries(page));
    }
    // Appends the slot of every entry that holds something, in index order.
    void AppendTo(Vorn::Array<Root**>& slots) {
        // Room for every entry at once, so that a long list grows the stack once.
        uint32_t room = slots.Capacity() - slots.Size();
        if (room < count) slots.SetCapacity(std::max(slots.Size() + count, slots.Capacity() * 2));
        slots.SetCount(static_cast<uint32_t>(WriteSlots(slots.end()) - slots.begin()));
    }
    // The most slots WriteSlots writes.
    uint32_t MostSlots() const { return count; }
    // Writes the slot of every entry that holds something to out, in index order; answers the
    // position after the last.
    Root*** WriteSlots(Root*** out) {
        ForEachSlot([&out](Root** slot) {
            *out = slot;
            out += *slot != nullptr ? 1 : 0;
        });
        return out;
    }
    // Calls visit with the slot of every entry, null ones included, in index order, a page at
    // a time. The visit must not append to the list.
    template <typename Visit>
    void ForEachSlot(Visit&& visit) {
        for (uint32_t page = 0, first = 0; first < count; first += PageEntries(page), ++page) {
            Root** entries = page == 0 ? firstPage : laterPages[page - 1];
            uint32_t used = std::min(PageEntries(page), count - first);
            for (uint32_t i = 0; i < used; ++i) visit(entries + i);
        }
    }

    class Iterator {
    public:
        Iterator(const NodeList* list, uint32_t index) : list(list), index(index) {}
        T* operator*() const { return (*list)[index]; }
        Iterator& operator++() {
            ++index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index != other.index; }

    private:
        const NodeList* list;
        uint32_t index;
    };

    // Visits every entry, null ones included.
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, Size()); }

private:
    static constexpr uint32_t FirstPageEntries = 4;

    // Page 0 and page 1 hold FirstPageEntries entries, page k > 1 twice as many as page k - 1;
    // page k > 0 starts at the entry index equal to its size.
    static uint32_t PageEntries(uint32_t page) {
        return page == 0 ? FirstPageEntries : FirstPageEntries << (page - 1);
    }
    // The entries that the allocated pages hold.
    uint32_t Capacity() const {
        if (firstPage == nullptr) return 0;
        return FirstPageEntries << laterPageCount;
    }

    void Append(Root* node) {
        if (count == Capacity()) AddPage();
        *Slot(count) = node;
        ++count;
    }

    void AppendEntries(const NodeList& other) {
        for (uint32_t i = 0; i < other.count; ++i) Append(*other.Slot(i));
    }

    void AddPage() {
        if (firstPage == nullptr) {
            firstPage = static_cast<Root**>(AllocateNodeMemory(FirstPageEntries * sizeof(Root*), NodeMemoryKind::Page));
            return;
        }
        uint32_t pageCount = laterPageCount + 1;
        auto** table = static_cast<Root***>(AllocateNodeMemory(pageCount * sizeof(Root**), NodeMemoryKind::Page));
        if (laterPageCount != 0) {
            std::memcpy(table, laterPages, laterPageCount * sizeof(Root**));
            FreeNodeMemory(laterPages, laterPageCount * sizeof(Root**));
        }
        table[laterPageCount] = static_cast<Root**>(AllocateNodeMemory(PageEntries(pageCount) * sizeof(Root*), NodeMemoryKind::Page));
        laterPages = table;
        laterPageCount = pageCount;
    }

    static void FreePageOutside(void* page, size_t size, const NodeArena* arena) {
        if (ArenaOf(page) != arena) FreeNodeMemory(page, size);
    }

    void FreePages() {
        if (firstPage == nullptr) return;
        FreeNodeMemory(firstPage, FirstPageEntries * sizeof(Root*));
        for (uint32_t page = 1; page <= laterPageCount; ++page)
            FreeNodeMemory(laterPages[page - 1], PageEntries(page) * sizeof(Root*));
        if (laterPageCount != 0) FreeNodeMemory(laterPages, laterPageCount * sizeof(Root**));
    }

    Root** firstPage = nullptr;
    // The pages after the first, in order.
    Root*** laterPages = nullptr;
    uint32_t count = 0;
    uint32_t laterPageCount = 0;
};

}  // namespace Mivra
