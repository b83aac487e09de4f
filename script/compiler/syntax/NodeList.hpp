#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/BlockArray.hpp"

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

private:
    Root* node = nullptr;
};

// A list of nodes, or of syntax types, of class T, kept in pages of 64 entries that never
// move: the address of an entry stays valid while the list grows, so a walker can replace an
// entry in place while a handler appends to the list. Entries may become null when a node is
// detached. Copies hold the same pointers.
template <typename T>
class NodeList {
public:
    using Root = SyntaxRoot<T>;

    // Appends the node and answers it; null is not appended.
    T* PushBack(T* node) {
        entries.PushBack(node);
        return node;
    }
    // Empties the list; the nodes are not deleted.
    void Clear() { entries.ResetCount(); }

    uint32_t Size() const { return entries.Size(); }
    // The entry at the index, which may be null; no bounds check.
    T* operator[](uint32_t index) const { return static_cast<T*>(*entries[index]); }
    Root** Slot(uint32_t index) const { return entries[index]; }
    // Appends the slot of every entry that holds something, in index order.
    void AppendTo(Vorn::Array<Root**>& slots) { entries.AppendNonNullTo(slots); }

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
    Vorn::BlockArray<Root> entries;
};

// Appends the slots of the given children and child lists, in argument order.
template <typename Root, typename... Parts>
void AppendSlots(Vorn::Array<Root**>& slots, Parts&... parts) {
    (parts.AppendTo(slots), ...);
}

}  // namespace Mivra
