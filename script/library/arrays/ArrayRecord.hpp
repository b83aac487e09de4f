#pragma once

#include <cstdint>

#include "script/vm/Handle.hpp"
#include "support/Array.hpp"
#include "support/Memory.hpp"

namespace Mivra {

class BoundType;
class Type;

// The types that the natives of one Array[T] need at run time: attached as user data to
// Array[T] itself, to its members that make values or objects of these types, and to the getter
// Current of ArrayRange[T].
struct ArrayUserData {
    Type* ElementType;
    BoundType* RangeType;
    BoundType* ArrayType;
};

// Bits of ArrayRecord::Activity.
namespace ArrayActivity {
// A Sort runs on the array: every member that would change its elements or its buffer refuses.
inline constexpr uint32_t Sorting = 1;
// The text form of the array is being written: an array that holds itself, directly or through
// other values, is written as "[...]" the second time.
inline constexpr uint32_t WritingText = 2;
}  // namespace ArrayActivity

// The native object of an Array[T]: the elements in the storage that T uses, on the heap
// "Global", then the counter by which ranges notice changes.
template <typename Element>
struct ArrayRecord {
    Vorn::Array<Element> Elements{Vorn::Memory::GetGlobalHeap()};
    // Advanced, wrapping, by every member that makes the ranges made before it unusable.
    uint32_t ModificationCount = 0;
    // What is being done to the array right now (ArrayActivity bits); it takes room that the
    // record's alignment leaves free anyway.
    uint32_t Activity = 0;
};

// The native object of an ArrayRange[T], a cursor over elements [Start, Start + Length) of one
// array. Positions index the array, not the range.
struct ArrayRangeRecord {
    // Holds a reference, so the array outlives the range; null only in a range that its
    // constructor made and no array member filled.
    Handle Array;
    // The element that Current reads; the range is at its end when Current - Start == Length.
    uint32_t Current = 0;
    uint32_t Start = 0;
    uint32_t Length = 0;
    // The array's modification counter when the range was made.
    uint32_t Stamp = 0;
};

// The fixed texts of the exceptions that array and range members raise.
namespace ArrayMessages {
inline constexpr char IndexOutOfBounds[] = "Array index was out of bounds";
inline constexpr char RangeOutOfBounds[] = "Array range was out of bounds";
inline constexpr char NegativeSize[] = "Cannot resize the array to a negative size";
inline constexpr char PopFromEmpty[] = "Cannot pop from an empty array";
inline constexpr char NotEnoughMemory[] = "Not enough memory for the array";
inline constexpr char ModifiedWhileSorting[] = "The array cannot be modified while it is being sorted";
inline constexpr char RangeModified[] = "The collection was modified and therefore the range cannot be used";
inline constexpr char CurrentAtEnd[] = "The range reached the end and an attempt was made to get the current value";
inline constexpr char MoveNextAtEnd[] =
    "The range reached the end, but then an attempt was made to make it iterate forward more";
}  // namespace ArrayMessages

}  // namespace Mivra
