#pragma once

#include <new>

#include "script/vm/Delegate.hpp"
#include "script/vm/instructions/Activation.hpp"

// Delegates and calls. A call is PrepForFunctionCall with the delegate, the copy of its this
// handle into the callee (skipped for a static function), one copy per argument into the callee,
// FunctionCall, and a copy of the result out of the finished callee.

namespace Mivra::Executor {

Next PropertyDelegate(Activation& activation, const PropertyDelegateInstruction& record, int32_t pc);
Next CreateInstanceDelegate(Activation& activation, const InstanceDelegateInstruction& record, int32_t pc);
Next PrepForFunctionCall(Activation& activation, const UnaryInstruction& record, int32_t pc);
Next FunctionCall(Activation& activation, const BareInstruction& record, int32_t pc);
// Ends the executing function, which FunctionCall entered in this run, by Return or by an
// exception, as the caller's FunctionCall ends its call: the caller becomes the executing frame
// and leaves too while an exception is pending (its counter still naming the FunctionCall), or
// goes on after the FunctionCall (the answer); then the callee's frame is popped.
Next ReturnToCaller(Activation& activation);

inline Next CreateStaticDelegate(Activation& activation, const CreateInstruction& record, int32_t pc) {
    auto* delegate = new (activation.FrameBase + record.ResultLocal) Delegate();
    delegate->CalledFunction = record.CalledFunction;
    activation.Frame->TrackDelegate(delegate);
    return pc + sizeof(record);
}

template <> inline constexpr auto HandlerOf<Instruction::PropertyDelegate> = &PropertyDelegate;
template <> inline constexpr auto HandlerOf<Instruction::CreateInstanceDelegate> = &CreateInstanceDelegate;
template <> inline constexpr auto HandlerOf<Instruction::CreateStaticDelegate> = SelfContained<&CreateStaticDelegate>{};
template <> inline constexpr auto HandlerOf<Instruction::PrepForFunctionCall> = &PrepForFunctionCall;
template <> inline constexpr auto HandlerOf<Instruction::FunctionCall> = &FunctionCall;

}  // namespace Mivra::Executor
