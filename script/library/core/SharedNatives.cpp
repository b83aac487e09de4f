/*
 * Natives that work on raw bytes or handles, so one function serves many types. The two component
 * checks share VisitComponents, which takes the layout from the called function's user data; that
 * record must be attached before the first call.
 */
#include "script/library/core/SharedNatives.hpp"

#include <cstdint>

#include "script/library/core/UserData.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"

namespace Mivra {

void RangeAll(Call& call, ExceptionReport&) { call.SetHandle(Call::ReturnIndex, *call.GetHandlePointer(Call::ThisIndex)); }

namespace {

// Tells visit, component by component, whether a component of the argument that the function's
// ComponentCheckData describes has a byte set; stops when visit answers false.
template <typename Visit>
void VisitComponents(Call& call, Visit visit) {
    auto check = ReadUserData<ComponentCheckData>(*call.GetFunction()->ComplexUserData);
    // A 12-byte argument with a Count of 3 gives components of 4 bytes, starting at bytes 0, 4 and
    // 8. Count must not be 0.
    uint32_t componentSize = static_cast<uint32_t>(check.ArgumentType->Size) / check.Count;
    const auto* bytes = static_cast<const unsigned char*>(call.GetArgumentPointer(0, 0, check.ArgumentType, 0, 0));
    for (uint32_t component = 0; component < check.Count; ++component) {
        const unsigned char* first = bytes + component * componentSize;
        bool anyByteSet = false;
        for (uint32_t i = 0; i < componentSize; ++i) anyByteSet = anyByteSet || first[i] != 0;
        if (!visit(anyByteSet)) return;
    }
}

}  // namespace

// The walk ends at the first zero component, so the last answer seen is the result: for 1, 0, 2 it
// sees true, then false, and stops with false.
void AllNonZero(Call& call, ExceptionReport&) {
    bool allNonZero = true;
    VisitComponents(call, [&allNonZero](bool nonZero) {
        allNonZero = nonZero;
        return nonZero;
    });
    call.Set(Call::ReturnIndex, allNonZero);
}

// Mirrors AllNonZero by stopping at the first non-zero component: 0, 5, 0 ends at the second with
// true.
void AnyNonZero(Call& call, ExceptionReport&) {
    bool anyNonZero = false;
    VisitComponents(call, [&anyNonZero](bool nonZero) {
        anyNonZero = nonZero;
        return !nonZero;
    });
    call.Set(Call::ReturnIndex, anyNonZero);
}

}  // namespace Mivra
