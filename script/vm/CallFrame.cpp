#include "script/vm/CallFrame.hpp"

#include "script/vm/ExecutableState.hpp"
#include "script/vm/ScopeRecord.hpp"

namespace Mivra {

void CallFrame::TrackHandle(Handle* slot) { (*Scopes.Back())->Handles.PushBack(slot); }

void CallFrame::TrackDelegate(Delegate* slot) { (*Scopes.Back())->Delegates.PushBack(slot); }

void CallFrame::TrackAny(Any* slot) { (*Scopes.Back())->Anys.PushBack(slot); }

bool CallFrame::RaiseStackError(ExceptionReport& report) {
    if (State->StackErrorRaised || ErrorStatus == NoStackError) return false;
    State->StackErrorRaised = true;
    State->ThrowException(report, Vorn::String(ErrorStatus == RecursionTooDeep
                                                   ? "Maximum recursion depth reached (too many function called "
                                                     "inside of other functions)"
                                                   : "The stack ran out of space (too many function called inside "
                                                     "of other functions)"));
    return true;
}

}  // namespace Mivra
