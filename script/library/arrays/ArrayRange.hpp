#pragma once

#include <cstdint>

#include "script/library/arrays/ArrayCall.hpp"
#include "script/library/arrays/ArrayRecord.hpp"

namespace Mivra {

class Call;
class ExceptionReport;

// Makes a new ArrayRange[T] (the range type of the call's array user data) over length elements
// from start of the array that the call's this refers to, with the stamp given, and returns it
// from the call as its only reference. When the range cannot be made, the exception of its
// making stays in the report, or "not enough memory" is raised, and nothing is returned.
void CreateArrayRange(Call& call, ExceptionReport& report, uint32_t stamp, uint32_t start, uint32_t length);

// The constructor of ArrayRange[T]: a range without an array, at its end.
void ArrayRangeConstructorThunk(Call& call, ExceptionReport& report);
// Releases the range's reference to its array.
void ArrayRangeDestructorThunk(Call& call, ExceptionReport& report);

// The members of ArrayRange[T]. Only Current reads the array; it is one per element storage.
namespace ArrayRange {

void MoveNext(Call& call, ExceptionReport& report);
void Reset(Call& call, ExceptionReport& report);
void IsEmpty(Call& call, ExceptionReport& report);
void IsNotEmpty(Call& call, ExceptionReport& report);

// The element at the range's position. Refused when the range is at its end (a range that its
// constructor made has no array and is), when the array changed since the range was made (a
// deleted array has), and when a member that leaves the modification counter alone (Resize,
// RemoveAll) cut the array below the position.
template <typename Storage>
void Current(Call& call, ExceptionReport& report) {
    const ArrayRangeRecord& range = ThisRange(call);
    const auto* array = static_cast<const ArrayRecordOf<Storage>*>(range.Array.Dereference());
    if (array == nullptr)
        return Raise(call, report,
                     range.Array.StoredType == nullptr ? ArrayMessages::CurrentAtEnd : ArrayMessages::RangeModified);
    if (range.Stamp != array->ModificationCount) return Raise(call, report, ArrayMessages::RangeModified);
    if (range.Current - range.Start == range.Length) return Raise(call, report, ArrayMessages::CurrentAtEnd);
    if (range.Current >= array->Elements.Size()) return Raise(call, report, ArrayMessages::RangeModified);
    call.DisableReturnChecks();
    Storage::WriteValue(ReturnSlot(call), *array->Elements[range.Current], ElementTypeOf<Storage>(call));
}

}  // namespace ArrayRange

}  // namespace Mivra
