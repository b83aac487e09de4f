/*
 * Decides two things from what was recorded on the frame earlier: whether the stack error noted at
 * its push is raised now, and whether a variable's slot may be read. The first is reached through
 * RaiseStackError, which has already ruled out NoStackError; the second compares slot addresses
 * and never reads the slot.
 */
#include "script/vm/CallFrame.hpp"

#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Type.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {

bool CallFrame::RaiseRecordedError(ExceptionReport& report) {
    if (State->StackErrorRaised && ErrorStatus != RecursionAtCeiling) return false;
    // Set before the throw, because ThrowException sends an event whose handlers may make further
    // calls on this state.
    State->StackErrorRaised = true;
    State->ThrowException(report, Vorn::String(ErrorStatus == StackOutOfSpace
                                                   ? "The stack ran out of space (too many function called inside "
                                                     "of other functions)"
                                                   : "Maximum recursion depth reached (too many function called "
                                                     "inside of other functions)"));
    return true;
}

bool CallFrame::IsLiveVariable(const Variable& variable) const {
    if (!variable.ResultType->IsNotValueType()) return true;
    const unsigned char* address = StackBase + variable.StackOffset;
    const DelegateType* signature = CalledFunction->FunctionType;
    // ThisStackOffset counts only when the function has a this.
    if (CalledFunction->This != nullptr && address == StackBase + signature->ThisStackOffset) return true;
    for (const DelegateParameter& parameter : signature->Parameters)
        if (address == StackBase + parameter.StackOffset) return true;
    // With StackBase at 1000 and a StackOffset of 16, a counted local is live only if an open
    // scope lists slot 1016.
    for (const ScopeRecord* scope : Scopes) {
        for (const Handle* slot : scope->Handles)
            if (address == reinterpret_cast<const unsigned char*>(slot)) return true;
        for (const Delegate* slot : scope->Delegates)
            if (address == reinterpret_cast<const unsigned char*>(slot)) return true;
        for (const Any* slot : scope->Anys)
            if (address == reinterpret_cast<const unsigned char*>(slot)) return true;
    }
    return false;
}

}  // namespace Mivra
