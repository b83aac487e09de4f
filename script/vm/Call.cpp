/*
 * Carries one function call through a frame of the state: the constructors push it, the Set
 * methods build values in its slots, and Invoke enters and runs it. The frame's Flags link the
 * steps, recording which slots were written and which the final destruction must leave alone.
 */
#include "script/vm/Call.hpp"

#include <cassert>
#include <new>

#include "script/types/BoundType.hpp"
#include "script/types/CoreTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Type.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"
#include "script/vm/StackTrace.hpp"

namespace Mivra {

Call::Call(Function* function, ExecutableState* state) : frame(state->PushFrame(function)) {}

Call::Call(const Delegate& delegate, ExecutableState* state) : frame(state->PushFrame(delegate.CalledFunction)) {
    // The pushed frame's function is tested, not the delegate's, because the state may have
    // redirected the call.
    if (frame->CalledFunction->This != nullptr) SetHandle(ThisIndex, delegate.This);
}

void Call::DestroyOwnedSlots() {
    const Function* function = frame->CalledFunction;
    const DelegateType* signature = function->FunctionType;
    unsigned char* base = frame->StackBase;
    uint32_t flags = frame->Flags;
    if ((flags & CallFrame::KeepParameters) == 0)
        for (const DelegateParameter& parameter : signature->Parameters)
            parameter.ParameterType->DestructValue(base + parameter.StackOffset);
    if ((flags & CallFrame::KeepThis) == 0 && function->This != nullptr)
        reinterpret_cast<Handle*>(base + signature->ThisStackOffset)->~Handle();
    // The result lies at the frame base. KeepReturn is also set when a function raises before
    // marking a result, so that unwritten bytes are not destroyed as a value.
    if ((flags & CallFrame::KeepReturn) == 0 && signature->Return != GetCoreTypes().Void)
        signature->Return->DestructValue(base);
}

// The result goes to the native code that made the call, which is refused an object whose native
// part is not built as any native function is.
void Call::Invoke(ExceptionReport& report) {
    ExecutableState* state = frame->State;
    if (!state->EnterFrame(*frame, report)) return;
    if (frame->CalledFunction->BoundFunction != ExecuteScriptFunction) frame->ProgramCounter = CallFrame::NativeCode;
    RunEnteredFunction(report);
    // The result is examined only when nothing was raised, since a raising function may have left
    // the slot unwritten.
    if (state->UnbuiltNativeParts != 0 && !report.HasPendingException()) [[unlikely]]
        state->RefuseUnbuiltValue(frame->CalledFunction->FunctionType->Return, frame->StackBase, report);
}

void Call::SetHandle(int32_t index, const Handle& handle) {
    // Mark 1 sets the slot's flag: index 3, for example, sets bit 1 << 3, which is 8.
    new (GetArgumentPointer(index, HandleSize, handle.StoredType, 0, 1)) Handle(handle);
}

void Call::SetHandleUnchecked(int32_t index, const Handle& handle) {
    const DelegateType* signature = frame->CalledFunction->FunctionType;
    // The index must be a parameter's: ThisIndex, -2, would become 4294967294 in the cast.
    new (frame->StackBase + signature->Parameters[static_cast<uint32_t>(index)]->StackOffset) Handle(handle);
}

void Call::SetDelegateUnchecked(int32_t index, const Delegate& delegate) {
    const DelegateType* signature = frame->CalledFunction->FunctionType;
    new (frame->StackBase + signature->Parameters[static_cast<uint32_t>(index)]->StackOffset) Delegate(delegate);
}

}  // namespace Mivra
