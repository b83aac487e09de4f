/*
 * Dereferences the argument's handle and copies the range found; on null, both ends are the same
 * pointer into an empty String.
 */
#include "script/vm/StringRangeArgument.hpp"

#include "script/vm/Call.hpp"

namespace Mivra {

StringRange GetStringRangeArgument(Call& call, int32_t index) {
    const auto* range = static_cast<const StringRange*>(call.GetHandlePointer(index)->Dereference());
    if (range != nullptr) return *range;
    Vorn::String empty;
    return {empty.Data(), empty.Data(), empty};
}

}  // namespace Mivra
