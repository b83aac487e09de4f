#pragma once

#include <algorithm>
#include <cstdint>

#include "support/Array.hpp"

namespace Mivra {

// The most that the elements of an array's full buffer may take, in bytes, the blocks of values
// too large for the buffer included: byte counts of every size the 32-bit capacity allows are
// computed in 64 bits, and a buffer fits the heap's 32-bit statistics.
inline constexpr uint64_t MaxArrayBufferBytes = 0x7FFFFFFF;

// Reallocates the buffer to exactly n slots, moving the elements over; one element takes
// elementBytes, in the buffer and out of it. False, with the array unchanged, when n elements
// would take more than an array may or no memory was left.
template <typename Element>
bool ReallocateExactly(Vorn::Array<Element>& elements, uint64_t n, uint64_t elementBytes) {
    if (n * elementBytes > MaxArrayBufferBytes) return false;
    elements.SetCapacity(static_cast<uint32_t>(n));
    return elements.Capacity() == n;
}

// Room for one more element. A full buffer grows by half again (to at least one more slot), an
// array without one starts with 2 slots: appending one element at a time gives the capacities
// 2, 3, 4, 6, 9, 13, 19, 28, ... Near the size limit the growth stops at the limit. False, with
// the array unchanged, when there is no room to be had.
template <typename Element>
bool MakeRoomForOneMore(Vorn::Array<Element>& elements, uint64_t elementBytes) {
    const uint64_t capacity = elements.Capacity();
    if (elements.Size() < capacity) return true;
    const uint64_t required = capacity + 1;
    const uint64_t limit = MaxArrayBufferBytes / elementBytes;
    uint64_t grown = capacity == 0 ? 2 : std::max(required, capacity + capacity / 2);
    if (grown > limit) grown = std::max(required, limit);
    return ReallocateExactly(elements, grown, elementBytes);
}

}  // namespace Mivra
