#pragma once

#include <cstring>
#include <new>

#include "script/types/Function.hpp"
#include "script/types/NativeFrame.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"
#include "script/vm/instructions/Activation.hpp"
#include "script/vm/instructions/CopyInstructions.hpp"

// Delegates and calls. A call is PrepForFunctionCall with the delegate, the copy of its this
// handle into the callee (skipped for a static function), one copy per argument into the callee,
// FunctionCall, and a copy of the result out of the finished callee. A script callee runs in the
// caller's run of the executor: FunctionCall makes its frame the executing one, and its end
// (ReturnToCaller) the caller's again.

namespace Mivra::Executor {

Next PropertyDelegate(Activation& activation, const PropertyDelegateInstruction& record, int32_t pc);
// The function that a delegate on the object calls: the called function, or its override in the
// object's own type when the record dispatches virtually.
Function* VirtualTarget(const InstanceDelegateInstruction& record, const Handle& object);
// What PrepForFunctionCall and FunctionCall do apart from the common case: raising for a null
// delegate, invoking a native callee or ending a callee that must not run.
Next RaiseNullDelegate(Activation& activation);
Next InvokeCallee(Activation& activation, const BareInstruction& record, int32_t pc);
Next AbandonCallee(Activation& activation, CallFrame* callee);

// Every method call makes one, so the common case runs in line: a function that is not looked up
// again in the object's type.
[[gnu::always_inline]] inline Next CreateInstanceDelegate(Activation& activation, const InstanceDelegateInstruction& record, int32_t pc) {
    const unsigned char* slot = Resolve(activation, record.This);
    if (slot == nullptr) return Leave;
    const auto& object = *reinterpret_cast<const Handle*>(slot);
    Function* function = record.CalledFunction;
    if (record.DispatchVirtually != 0 && function->IsVirtual != 0) [[unlikely]]
        function = VirtualTarget(record, object);
    activation.Frame->TrackDelegate(new (activation.FrameBase + record.ResultLocal) Delegate(function, object));
    return pc + sizeof(record);
}

[[gnu::always_inline]] inline Next CreateStaticDelegate(Activation& activation, const CreateInstruction& record, int32_t pc) {
    auto* delegate = new (activation.FrameBase + record.ResultLocal) Delegate();
    delegate->CalledFunction = record.CalledFunction;
    activation.Frame->TrackDelegate(delegate);
    return pc + sizeof(record);
}

// Pushes the frame of a call that PushFrameWithinLimits did not push; false when the push
// raised its stack or recursion error.
bool PushFrameOrRaise(Activation& activation, Function* function, int32_t pc);

// The stack and recursion errors are raised here, before any argument is copied; the frame
// then stays pushed until the executing frame's end pops it. The common call, within the limits
// and with no time-out running, writes nothing but the new frame; the frame's counter is brought
// up to date only where something can read it.
template <Shape shape = Shape::General>
[[gnu::always_inline]] inline Next PrepForFunctionCall(Activation& activation, const UnaryInstruction& record, int32_t pc) {
    ExecutableState* state = activation.State;
    if (state->Timeouts.Size() != 0) [[unlikely]] {
        activation.Frame->ProgramCounter = pc;
        if (state->CheckTimeout(*activation.Report)) return Leave;
    }
    const unsigned char* slot = ResolveAs<FirstKindOf(shape)>(activation, record.Value);
    if (slot == nullptr) return Leave;
    Function* function = reinterpret_cast<const Delegate*>(slot)->CalledFunction;
    if (function == nullptr) [[unlikely]] {
        activation.Frame->ProgramCounter = pc;
        return RaiseNullDelegate(activation);
    }
    if (state->PushFrameWithinLimits(function) == nullptr && !PushFrameOrRaise(activation, function, pc)) [[unlikely]]
        return Leave;
    // Whether this is copied depends on the function called, not on the one it is redirected to.
    return function->This != nullptr ? pc + static_cast<int32_t>(sizeof(record)) : pc + record.ThisCopySkip;
}

// The copy of a method's this into the callee, out of the delegate that the record before the
// call's preparation made for the call. That delegate holds its reference until its scope ends,
// after the call, so the callee's slot borrows it: a plain copy that no scope releases. The
// threaded code picks this for such a copy only; a copy run as a step of its own while debug
// events are on is the counted one.
[[gnu::always_inline]] inline Next BorrowDelegateThis(Activation& activation, const CopyInstruction& record, int32_t pc) {
    std::memcpy(NewestFrame(activation)->StackBase + record.Destination.Offset,
                activation.FrameBase + record.Source.Offset, sizeof(Handle));
    return pc + static_cast<int32_t>(sizeof(record));
}

// A native callee whose plain thunk does the whole call runs it on the frame that the caller
// filled, and its frame is popped at once, unless the invocation has anything to check; any
// other native goes through a Call.
[[gnu::always_inline]] inline Next CallNative(Activation& activation, const BareInstruction& record, int32_t pc, CallFrame* callee) {
    Function::PlainThunk thunk = callee->CalledFunction->Thunk;
    ExecutableState* state = activation.State;
    if (thunk != nullptr && callee->ErrorStatus == CallFrame::NoStackError && !state->GetDebugEvents() &&
        state->UnbuiltNativeParts == 0) {
        callee->Flags = CallFrame::CallerManagesSlots;
        if (thunk(NativeFrame(*callee))) [[likely]] {
            // Destructors that run when the call is popped see this instruction done.
            Next next = pc + static_cast<int32_t>(sizeof(record));
            activation.Frame->ProgramCounter = next;
            state->PopFrame(callee);
            return next;
        }
    }
    return InvokeCallee(activation, record, pc);
}

// The flags of a script callee that the executor enters: the copies into it registered its
// arguments and this in its scope (or this is borrowed), and the copy out of it takes the return
// value over, so its end destroys none of its slots.
inline constexpr uint32_t ScriptCalleeFlags = CallFrame::CallerManagesSlots | CallFrame::ReturnUnchecked;

// Makes the script callee, entered, the executing frame, with the executing frame as its caller.
[[gnu::always_inline]] inline void EnterScriptCallee(Activation& activation, CallFrame* callee) {
    callee->Caller = activation.Frame;
    callee->StringBuildersAtEntry = activation.State->StringBuilders.Size();
    activation.Enter(callee);
}

// A script callee is entered here (EnteredCallee); a native one runs its thunk or is invoked
// through a Call.
[[gnu::always_inline]] inline Next FunctionCall(Activation& activation, const BareInstruction& record, int32_t pc) {
    CallFrame* callee = NewestFrame(activation);
    if (callee == activation.Frame) [[unlikely]]
        return InvokeCallee(activation, record, pc);
    if (callee->CalledFunction->BoundFunction != ExecuteScriptFunction) return CallNative(activation, record, pc, callee);
    ExecutableState* state = activation.State;
    if (state->CanEnterFrameDirectly(*callee)) [[likely]] {
        callee->Flags = ScriptCalleeFlags | CallFrame::Entered;
        callee->Report = activation.Report;
    } else {
        callee->Flags = ScriptCalleeFlags;
        if (!state->EnterFrame(*callee, *activation.Report)) return AbandonCallee(activation, callee);
    }
    EnterScriptCallee(activation, callee);
    return EnteredCallee;
}

// The preparation of a static call whose threaded code showed its delegate as a constant on the
// first page that calls a static script function, and its arguments as records that call
// nothing: the callee's frame pushed in line, ready to be entered without the checks of
// FunctionCall. Null, with nothing pushed or written, when the call has anything to check,
// raise or redirect (a time-out running, a stack or recursion limit, a redirection): the
// ordinary preparation then runs.
[[gnu::always_inline]] inline CallFrame* PushStaticCallee(Activation& activation, const UnaryInstruction& record) {
    ExecutableState* state = activation.State;
    if (state->Timeouts.Size() != 0) [[unlikely]]
        return nullptr;
    return state->PushFrameWithinLimits(
        reinterpret_cast<const Delegate*>(activation.FirstConstantPage + record.Value.Offset)->CalledFunction);
}

// The FunctionCall at pc of a call that PushStaticCallee prepared, while no debug events are on:
// the callee needs none of FunctionCall's checks. The caller's counter names the FunctionCall,
// as ReturnToCaller and stack traces expect.
[[gnu::always_inline]] inline void EnterStaticCallee(Activation& activation, CallFrame* callee, int32_t pc) {
    activation.Frame->ProgramCounter = pc;
    callee->Flags = ScriptCalleeFlags | CallFrame::Entered;
    callee->Report = activation.Report;
    EnterScriptCallee(activation, callee);
}

// A plain copy of an argument from the executing frame or the first constant page into the
// callee's parameter, as the threaded code of a static call picked it.
[[gnu::always_inline]] inline Next CopyStaticArgument(Activation& activation, CallFrame* callee, const CopyInstruction& copy,
                                                   int32_t pc) {
    const unsigned char* source = copy.Source.Kind == OperandKind::Local ? activation.FrameBase + copy.Source.Offset
                                                                         : activation.FirstConstantPage + copy.Source.Offset;
    CopyPlainBytes(callee->StackBase + copy.Destination.Offset, source, static_cast<uint32_t>(copy.Size));
    return pc + static_cast<int32_t>(sizeof(copy));
}

// Ends the executing function, which FunctionCall entered in this run, by Return or by an
// exception, as the caller's FunctionCall ends its call: the caller becomes the executing frame
// and leaves too while an exception is pending (its counter still naming the FunctionCall), or
// goes on after the FunctionCall (the answer); then the callee's frame is popped.
inline Next ReturnToCaller(Activation& activation) {
    CallFrame* callee = activation.Frame;
    CallFrame* caller = callee->Caller;
    ExecutableState* state = activation.State;
    // Builders that an exception left open go with the function that opened them.
    while (state->StringBuilders.Size() > callee->StringBuildersAtEntry) state->StringBuilders.PopBack();
    // A Return inside a time-out block leaves its time-out open: its last check comes now, while
    // the caller still stands at its call, so that a check that raises ends the caller too.
    if (callee->TimeoutCount != 0) [[unlikely]]
        state->CloseTimeouts(*callee);
    activation.Enter(caller);
    Next next = Leave;
    if (!activation.Report->HasPendingException()) [[likely]] {
        // The caller's counter names its FunctionCall.
        next = caller->ProgramCounter + static_cast<int32_t>(sizeof(BareInstruction));
        caller->ProgramCounter = next;
    }
    state->PopFrame(callee);
    return next;
}

// The Return of a function that FunctionCall entered in this run, when its end has nothing to
// do but release what its outermost scope holds: no frame above it, no time-out, inner scope or
// string builder of its own open, no exception pending and no debug events. It ends as
// ReturnToCaller ends it and answers where the caller goes on; otherwise Leave, with the frame's
// counter naming the Return, for ReturnToCaller to end it.
[[gnu::always_inline]] inline Next ReturnDirectly(Activation& activation, int32_t pc) {
    CallFrame* callee = activation.Frame;
    ExecutableState* state = activation.State;
    callee->ProgramCounter = pc;
    if (callee == activation.Entry || NewestFrame(activation) != callee || !state->EndsPlainly(*callee) ||
        state->StringBuilders.Size() != callee->StringBuildersAtEntry || activation.Report->HasPendingException())
        [[unlikely]]
        return Leave;
    CallFrame* caller = callee->Caller;
    activation.Enter(caller);
    Next next = caller->ProgramCounter + static_cast<int32_t>(sizeof(BareInstruction));
    caller->ProgramCounter = next;
    state->PopPlainFrame(*callee);
    return next;
}

template <> inline constexpr auto HandlerOf<Instruction::PropertyDelegate> = &PropertyDelegate;
template <> inline constexpr auto HandlerOf<Instruction::CreateInstanceDelegate> = &CreateInstanceDelegate;
template <> inline constexpr auto HandlerOf<Instruction::CreateStaticDelegate> = SelfContained<&CreateStaticDelegate>{};
template <> inline constexpr auto HandlerOf<Instruction::PrepForFunctionCall> = SelfContained<&PrepForFunctionCall<>>{};
template <Shape shape>
inline constexpr auto ShapedHandlerOf<Instruction::PrepForFunctionCall, shape> = &PrepForFunctionCall<shape>;
template <> inline constexpr auto HandlerOf<Instruction::FunctionCall> = &FunctionCall;

}  // namespace Mivra::Executor
