#pragma once

#include <cstdint>

#include "script/library/arrays/ArrayRecord.hpp"
#include "script/library/core/UserData.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/String.hpp"

namespace Mivra {

class ExceptionReport;

// What the array and range natives read from and write to their call.

template <typename Storage>
using ArrayRecordOf = ArrayRecord<typename Storage::Element>;

// The array that the call's this refers to; the virtual machine never runs a member on null.
template <typename Storage>
ArrayRecordOf<Storage>& ThisArray(Call& call) {
    return *static_cast<ArrayRecordOf<Storage>*>(call.GetHandlePointer(Call::ThisIndex)->Dereference());
}

inline ArrayRangeRecord& ThisRange(Call& call) {
    return *static_cast<ArrayRangeRecord*>(call.GetHandlePointer(Call::ThisIndex)->Dereference());
}

inline ArrayUserData ArrayUserDataOf(Call& call) { return ReadUserData<ArrayUserData>(*call.GetFunction()->ComplexUserData); }

// T, for the storages that need it; the others get null.
template <typename Storage>
Type* ElementTypeOf(Call& call) {
    if constexpr (Storage::NeedsElementType)
        return ArrayUserDataOf(call).ElementType;
    else
        return nullptr;
}

// Where argument index lies in the frame.
inline const void* ArgumentAt(Call& call, int32_t index) { return call.GetArgumentPointer(index, 0, nullptr, 0, 0); }

// The return slot, marked written.
inline void* ReturnSlot(Call& call) { return call.GetArgumentPointer(Call::ReturnIndex, 0, nullptr, 0, 1); }

// Raises the script exception with the fixed text; the native returns at once afterwards.
inline void Raise(Call& call, ExceptionReport& report, const char* message) {
    call.GetState()->ThrowException(report, Vorn::String(message));
}

// 0 <= index < count, compared as signed numbers.
inline bool IsElementIndex(int32_t index, uint32_t count) { return index >= 0 && static_cast<uint32_t>(index) < count; }

// True, with the exception raised, when a Sort runs on the array: the members that change the
// elements or the buffer refuse then, because the sort keeps positions into the buffer.
template <typename Record>
bool RefuseWhileSorting(Call& call, ExceptionReport& report, const Record& record) {
    if ((record.Activity & ArrayActivity::Sorting) == 0) return false;
    Raise(call, report, ArrayMessages::ModifiedWhileSorting);
    return true;
}

}  // namespace Mivra
