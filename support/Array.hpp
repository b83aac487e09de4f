#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "support/Memory.hpp"

namespace Vorn {

// A growable contiguous sequence whose storage is one block counted on a heap.
//
// Slots [0, count) hold constructed elements and slots [count, capacity) are raw memory.
// The block holds exactly capacity * sizeof(T) bytes and is counted on the heap with that
// size. Trivially copyable elements are copied and moved bytewise; other elements are
// relocated by constructing them at their new place from the old one, moved where the type
// can be moved and copied otherwise, and then destroying them at the old place.
//
// Positions are element pointers into the array's own storage. No operation checks bounds.
template <typename T>
class Array {
public:
    static_assert(alignof(T) <= alignof(std::max_align_t), "blocks come from malloc");

    Array() : heap(Memory::GetGlobalHeap()) {}
    // A null heap is replaced by the heap "Global" at the first allocation.
    explicit Array(Memory::Heap* heap) : heap(heap) {}

    Array(const Array& other) : heap(other.heap), capacity(other.count) {
        if (capacity == 0) return;
        data = AllocateBlock(capacity);
        CopyConstructRange(data, other.data, other.count);
        count = other.count;
    }

    // Takes the other's block and elements, counted on the heap they are counted on, and
    // leaves the other empty.
    Array(Array&& other) noexcept : heap(other.heap), data(other.data), capacity(other.capacity), count(other.count) {
        other.data = nullptr;
        other.capacity = 0;
        other.count = 0;
    }

    Array& operator=(const Array& other) {
        if (this == &other) return *this;
        DestroyRange(data, count);
        count = 0;
        InsertRange(nullptr, other.data, other.data + other.count);
        return *this;
    }

    ~Array() {
        DestroyRange(data, count);
        FreeBlock();
    }

    // Replaces the block by one of exactly n slots, even when n equals the capacity.
    // Trailing elements beyond n are destroyed first; n == 0 keeps the block as it is, and so
    // does a failed allocation, which the caller sees in the capacity. Elements that move as
    // bytes go with a reallocation of the block.
    void SetCapacity(uint32_t n) {
        if (n < count) Resize(n);
        if (n == 0) return;
        if constexpr (IsBytewise) {
            if (capacity != 0) {
                void* moved = heap->Reallocate(data, size_t(capacity) * sizeof(T), size_t(n) * sizeof(T));
                if (moved == nullptr) return;
                data = static_cast<T*>(moved);
                capacity = n;
                return;
            }
        }
        T* block = AllocateBlock(n);
        if (block == nullptr) return;
        RelocateRange(block, data, count);
        FreeBlock();
        data = block;
        capacity = n;
    }

    // Appends a copy of value and returns the new element. value may be an element of this
    // array: it is found again in the new block when the array grows.
    T* PushBack(const T& value) {
        const T* source = &value;
        if (count == capacity) {
            bool inside = Contains(source);
            size_t index = inside ? static_cast<size_t>(source - data) : 0;
            SetCapacity(GrownCapacity(count + 1, 2));
            if (inside) source = data + index;
        }
        T* element = new (data + count) T(*source);
        ++count;
        return element;
    }

    // Appends value, moved in (copied when T has no move), and returns the new element. value
    // must not be an element of this array.
    T* PushBack(T&& value) {
        if (count == capacity) SetCapacity(GrownCapacity(count + 1, 2));
        T* element = new (data + count) T(std::move(value));
        ++count;
        return element;
    }

    // Appends a default-constructed element and returns it.
    T* PushBack() {
        if (count == capacity) SetCapacity(GrownCapacity(count + 1, 2));
        T* element = new (data + count) T();
        ++count;
        return element;
    }

    // Makes room for n elements at position and returns the first slot of the gap, which is
    // raw memory; count is not changed. An empty array grows to exactly n slots.
    T* OpenGap(T* position, uint32_t n) {
        uint32_t index = static_cast<uint32_t>(position - data);
        if (count + n <= capacity) {
            RelocateRangeBackward(data + index + n, data + index, count - index);
            return data + index;
        }
        uint32_t newCapacity = GrownCapacity(count + n, 0);
        T* block = AllocateBlock(newCapacity);
        RelocateRange(block, data, index);
        RelocateRange(block + index + n, data + index, count - index);
        FreeBlock();
        data = block;
        capacity = newCapacity;
        return data + index;
    }

    // Inserts copies of [first, last) at position and returns last. A null position is only
    // allowed in an empty array, which is then reallocated to exactly the range's size.
    // The range must not lie inside this array.
    const T* InsertRange(T* position, const T* first, const T* last) {
        uint32_t n = static_cast<uint32_t>(last - first);
        if (position == nullptr && count == 0) {
            SetCapacity(n);
            position = data;
        }
        T* gap = OpenGap(position, n);
        CopyConstructRange(gap, first, n);
        count += n;
        return last;
    }

    // Replaces the contents by copies of [first, last) in a fresh block of exactly their size.
    void Assign(const T* first, const T* last) {
        Clear();
        SetCapacity(static_cast<uint32_t>(last - first));
        InsertRange(data, first, last);
    }

    // Grows with default-constructed elements (to a block of exactly n slots when it must
    // grow) or destroys the trailing elements; the block is never given back.
    void Resize(uint32_t n) {
        if (n == count) return;
        if (n > count) {
            if (capacity < n) SetCapacity(n);
            ConstructRange(data + count, n - count);
        } else {
            DestroyRange(data + n, count - n);
        }
        count = n;
    }

    void Erase(uint32_t index) { Erase(data + index, 1); }

    // Destroys n elements from position and moves the following ones down by n.
    void Erase(T* position, uint32_t n) {
        DestroyRange(position, n);
        T* end = data + count;
        RelocateRange(position, position + n, static_cast<uint32_t>(end - (position + n)));
        count -= n;
    }

    void PopBack() {
        --count;
        DestroyRange(data + count, 1);
    }

    // Destroys every element and keeps the block.
    void Clear() {
        DestroyRange(data, count);
        count = 0;
    }

    // Frees the block; the elements must already have been destroyed.
    void Deallocate() {
        FreeBlock();
        data = nullptr;
        capacity = 0;
        count = 0;
    }

    // For callers that construct elements themselves in a gap from OpenGap: slots [0, n)
    // must hold constructed elements afterwards.
    void SetCount(uint32_t n) { count = n; }

    // Exchanges the contents of the two arrays, each block staying counted on its own heap.
    void Swap(Array& other) {
        std::swap(heap, other.heap);
        std::swap(data, other.data);
        std::swap(capacity, other.capacity);
        std::swap(count, other.count);
    }

    // The index of the first element equal to key, or -1.
    int32_t FindIndex(const T& key) const {
        for (uint32_t i = 0; i < count; ++i)
            if (data[i] == key) return static_cast<int32_t>(i);
        return -1;
    }

    T* operator[](uint32_t index) { return data + index; }
    const T* operator[](uint32_t index) const { return data + index; }
    T* Back() { return data + count - 1; }
    const T* Back() const { return data + count - 1; }
    uint32_t Size() const { return count; }
    uint32_t Capacity() const { return capacity; }
    Memory::Heap* GetHeap() const { return heap; }

    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

private:
    static constexpr bool IsBytewise = std::is_trivially_copyable_v<T>;

    // Growth by half again, at least to required; an empty array starts at emptyStart.
    uint32_t GrownCapacity(uint32_t required, uint32_t emptyStart) const {
        uint32_t grown = capacity == 0 ? emptyStart : capacity + capacity / 2;
        return std::max(required, grown);
    }

    bool Contains(const T* element) const {
        return std::greater_equal<const T*>()(element, data) && std::less<const T*>()(element, data + count);
    }

    T* AllocateBlock(uint32_t slots) {
        if (heap == nullptr) heap = Memory::GetGlobalHeap();
        return static_cast<T*>(heap->Allocate(size_t(slots) * sizeof(T)));
    }

    void FreeBlock() {
        if (capacity != 0) heap->Deallocate(data, size_t(capacity) * sizeof(T));
    }

    static void ConstructRange(T* slots, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) new (slots + i) T();
    }

    static void CopyConstructRange(T* destination, const T* source, uint32_t n) {
        if constexpr (IsBytewise) {
            if (n != 0) std::memcpy(static_cast<void*>(destination), source, size_t(n) * sizeof(T));
        } else {
            for (uint32_t i = 0; i < n; ++i) new (destination + i) T(source[i]);
        }
    }

    // Element by element from the first, each is moved to its new place (copied when it has
    // no move) and then destroyed at the old one: the same elements as copying them would
    // leave, without the copies' own work (a String's count is not touched). The destination
    // may overlap the source when it lies below it.
    static void RelocateRange(T* destination, T* source, uint32_t n) {
        if constexpr (IsBytewise) {
            if (n != 0) std::memmove(static_cast<void*>(destination), source, size_t(n) * sizeof(T));
        } else {
            for (uint32_t i = 0; i < n; ++i) {
                new (destination + i) T(std::move(source[i]));
                source[i].~T();
            }
        }
    }

    // Relocates from the last element to the first, so that a tail can be shifted upwards
    // into storage that overlaps it.
    static void RelocateRangeBackward(T* destination, T* source, uint32_t n) {
        if constexpr (IsBytewise) {
            if (n != 0) std::memmove(static_cast<void*>(destination), source, size_t(n) * sizeof(T));
        } else {
            for (uint32_t i = n; i-- > 0;) {
                new (destination + i) T(std::move(source[i]));
                source[i].~T();
            }
        }
    }

    static void DestroyRange(T* slots, uint32_t n) {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (uint32_t i = 0; i < n; ++i) slots[i].~T();
    }

    Memory::Heap* heap;
    T* data = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
};

// An array of pointers that owns its pointees: its destructor deletes every non-null one in
// index order. Clear, Erase and the other operations leave the pointees alone.
template <typename T>
class OwningArray : public Array<T*> {
public:
    using Array<T*>::Array;
    OwningArray() = default;
    OwningArray(const OwningArray&) = delete;
    OwningArray& operator=(const OwningArray&) = delete;

    ~OwningArray() {
        for (T* pointee : *this) delete pointee;
    }
};

}  // namespace Vorn
