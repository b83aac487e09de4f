#pragma once

#include <cstdint>
#include <cstring>

#include "support/Array.hpp"

namespace Mivra {

// Elements taken out of an array to be destroyed after the array is in order again. Destroying a
// handle can destroy its object and run that object's script destructor, which may read, change
// or delete the very array; so a member first takes the doomed elements out, updates the array,
// and lets this holder destroy them (in the order they were taken) as its last step, after which
// the member no longer touches the array.
template <typename Storage>
class DetachedElements {
public:
    using Element = typename Storage::Element;

    DetachedElements() = default;
    DetachedElements(const DetachedElements&) = delete;
    DetachedElements& operator=(const DetachedElements&) = delete;
    ~DetachedElements() {
        Element* elements = First();
        for (uint32_t i = 0; i < count; ++i) Storage::Destroy(elements[i]);
    }

    // Room for n elements; one needs no allocation. False when no memory was left.
    bool Reserve(uint32_t n) {
        if (n <= 1) return true;
        block.SetCapacity(n);
        return block.Capacity() >= n;
    }
    // Moves the element's bytes in; the slot it came from is raw memory afterwards.
    void Append(const Element& element) { std::memcpy(static_cast<void*>(First() + count++), &element, sizeof(Element)); }

    // Takes the elements from index first on, leaving the array with first elements. False, with
    // the array unchanged, when no memory was left to hold them. Taking all of several elements
    // takes the array's buffer with them and leaves the array a new one of the same capacity,
    // which nothing has written yet.
    bool TakeFrom(Vorn::Array<Element>& elements, uint32_t first) {
        uint32_t n = elements.Size() - first;
        if (first == 0 && n > 1) return TakeBuffer(elements);
        if (!Reserve(n)) return false;
        for (uint32_t i = first; i < elements.Size(); ++i) Append(*elements[i]);
        elements.SetCount(first);
        return true;
    }
    // Takes the element at the index; the elements after it move down by one.
    void TakeAt(Vorn::Array<Element>& elements, uint32_t index) {
        Append(*elements[index]);
        elements.Erase(index);
    }
    // Takes the element at the index; the last element takes its place.
    void TakeSwappingLast(Vorn::Array<Element>& elements, uint32_t index) {
        Append(*elements[index]);
        uint32_t last = elements.Size() - 1;
        if (index != last) std::memcpy(static_cast<void*>(elements[index]), elements[last], sizeof(Element));
        elements.SetCount(last);
    }
    // Takes every element together with the array's buffer, leaving the array without one.
    void TakeAll(Vorn::Array<Element>& elements) {
        block.Swap(elements);
        count = block.Size();
        block.SetCount(0);
    }

    uint32_t Count() const { return count; }

    const Element& operator[](uint32_t index) { return First()[index]; }

private:
    Element* First() { return block.Capacity() != 0 ? block.begin() : &single; }

    // TakeFrom(elements, 0).
    bool TakeBuffer(Vorn::Array<Element>& elements) {
        const uint32_t capacity = elements.Capacity();
        block.Swap(elements);
        elements.SetCapacity(capacity);
        if (elements.Capacity() != capacity) {
            block.Swap(elements);
            return false;
        }
        count = block.Size();
        block.SetCount(0);
        return true;
    }

    // The one element of a holder that needs no block.
    Element single;
    Vorn::Array<Element> block;
    uint32_t count = 0;
};

}  // namespace Mivra
