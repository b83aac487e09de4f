#include "script/vm/CallFrame.hpp"

#include "script/vm/ExecutableState.hpp"

namespace Mivra {

bool CallFrame::RaiseRecordedError(ExceptionReport& report) {
    if (State->StackErrorRaised && ErrorStatus != RecursionAtCeiling) return false;
    State->StackErrorRaised = true;
    State->ThrowException(report, Vorn::String(ErrorStatus == StackOutOfSpace
                                                   ? "The stack ran out of space (too many function called inside "
                                                     "of other functions)"
                                                   : "Maximum recursion depth reached (too many function called "
                                                     "inside of other functions)"));
    return true;
}

}  // namespace Mivra
