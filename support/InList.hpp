#pragma once

#include <cstddef>
#include <utility>

#include "support/Memory.hpp"

namespace Vorn {

// An intrusive circular doubly linked list of T. Each element carries the link it is listed by
// as its base class Link (a LinkBase); an element that derives from several link types can sit
// in several lists at once. The head is the link of a sentinel: its next is the first element
// and its prev the last, and an empty list's head points at itself. An element that is in no
// list has its link pointing at itself too.
template <typename T, typename Link = LinkBase>
class InList {
public:
    class Iterator {
    public:
        explicit Iterator(LinkBase* link) : link(link) {}
        T* operator*() const { return ElementOf(link); }
        Iterator& operator++() {
            link = link->next;
            return *this;
        }
        bool operator==(const Iterator& other) const { return link == other.link; }

    private:
        LinkBase* link;
    };

    InList() = default;
    InList(const InList&) = delete;
    InList& operator=(const InList&) = delete;

    bool IsEmpty() const { return head.IsAlone(); }
    // The first element, or null when the list is empty.
    T* Front() const { return IsEmpty() ? nullptr : ElementOf(head.next); }
    size_t Count() const {
        size_t count = 0;
        for (const LinkBase* link = head.next; link != &head; link = link->next) ++count;
        return count;
    }

    void PushBack(T* element) { static_cast<Link*>(element)->InsertBefore(&head); }

    Iterator begin() const { return Iterator(head.next); }
    Iterator end() const { return Iterator(const_cast<LinkBase*>(&head)); }

    // Exchanges the elements of two lists; each element then links to its new list's sentinel.
    static void Swap(InList& a, InList& b) {
        std::swap(a.head.next, b.head.next);
        std::swap(a.head.prev, b.head.prev);
        a.AdoptEnds(b);
        b.AdoptEnds(a);
    }

private:
    static T* ElementOf(LinkBase* link) { return static_cast<T*>(static_cast<Link*>(link)); }

    // After a swap the head holds the other list's ends: an empty other list leaves this one
    // empty, otherwise the first and last elements are pointed back at this list's sentinel.
    void AdoptEnds(const InList& other) {
        if (head.next == &other.head) {
            head.next = head.prev = &head;
        } else {
            head.next->prev = &head;
            head.prev->next = &head;
        }
    }

    LinkBase head;
};

}  // namespace Vorn
