/*
 * Creates script array ranges and moves their cursors. Creation fills a default-constructed record
 * from the call; the stepping members then change or test only its position. None of them looks at
 * the array or the stamp, so a changed array goes unnoticed until Current is read.
 */
#include "script/library/arrays/ArrayRange.hpp"

#include <new>

#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

void CreateArrayRange(Call& call, ExceptionReport& report, uint32_t stamp, uint32_t start, uint32_t length) {
    ExecutableState* state = call.GetState();
    Handle range = state->AllocateDefaultConstructedHeapObject(ArrayUserDataOf(call).RangeType, report, 0);
    // Checked before the null test, so an exception already pending is not followed by a second
    // one.
    if (report.HasPendingException()) return;
    if (range.IsNull()) return Raise(call, report, ArrayMessages::NotEnoughMemory);
    auto* record = static_cast<ArrayRangeRecord*>(range.Dereference());
    record->Array = *call.GetHandlePointer(Call::ThisIndex);
    record->Current = start;
    record->Start = start;
    record->Length = length;
    record->Stamp = stamp;
    call.SetHandle(Call::ReturnIndex, range);
}

void ArrayRangeConstructorThunk(Call& call, ExceptionReport&) {
    if (void* object = call.GetHandlePointer(Call::ThisIndex)->Dereference()) new (object) ArrayRangeRecord();
}

// Assigning a null handle releases the array once, however often this runs.
void ArrayRangeDestructorThunk(Call& call, ExceptionReport&) {
    if (void* object = call.GetHandlePointer(Call::ThisIndex)->Dereference())
        static_cast<ArrayRangeRecord*>(object)->Array = Handle();
}

namespace ArrayRange {

namespace {

// With Start 4 and Length 3 the end is at Current 7; subtracting avoids a Start + Length that
// could wrap.
bool AtEnd(const ArrayRangeRecord& range) { return range.Current - range.Start == range.Length; }

}  // namespace

void MoveNext(Call& call, ExceptionReport& report) {
    ArrayRangeRecord& range = ThisRange(call);
    // AtEnd tests equality, so a step past the end would make the range look unfinished again.
    if (AtEnd(range)) return Raise(call, report, ArrayMessages::MoveNextAtEnd);
    ++range.Current;
}

void Reset(Call& call, ExceptionReport&) {
    ArrayRangeRecord& range = ThisRange(call);
    // Stamp stays as it was, so rewinding does not revive a range whose array has changed.
    range.Current = range.Start;
}

// Tells whether elements remain from the current position, not whether Length is 0.
void IsEmpty(Call& call, ExceptionReport&) { call.Set(Call::ReturnIndex, AtEnd(ThisRange(call))); }

void IsNotEmpty(Call& call, ExceptionReport&) { call.Set(Call::ReturnIndex, !AtEnd(ThisRange(call))); }

}  // namespace ArrayRange

}  // namespace Mivra
