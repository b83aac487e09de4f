#include "script/vm/instructions/CallInstructions.hpp"

#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra::Executor {

// A property object holds the getter delegate and then the setter delegate.
Next PropertyDelegate(Activation& activation, const PropertyDelegateInstruction& record, int32_t pc) {
    Handle property =
        activation.State->AllocateDefaultConstructedHeapObject(record.PropertyType, *activation.Report, 0);
    if (activation.Report->HasPendingException()) return Leave;
    auto* result = new (activation.FrameBase + record.ResultLocal) Handle(property);
    activation.Frame->TrackHandle(result);
    // A type without a usable default constructor gives a null property: nothing to bind.
    if (auto* object = static_cast<unsigned char*>(property.Dereference())) {
        const auto& bound = *reinterpret_cast<const Handle*>(activation.FrameBase + record.ThisLocal);
        auto* getter = reinterpret_cast<Delegate*>(object);
        auto* setter = reinterpret_cast<Delegate*>(object + DelegateSize);
        getter->CalledFunction = record.Getter;
        getter->This = bound;
        setter->CalledFunction = record.Setter;
        setter->This = bound;
    }
    return pc + sizeof(record);
}

Next CreateInstanceDelegate(Activation& activation, const InstanceDelegateInstruction& record, int32_t pc) {
    const unsigned char* slot = Resolve(activation, record.This);
    if (slot == nullptr) return Leave;
    const auto& object = *reinterpret_cast<const Handle*>(slot);
    Function* function = record.CalledFunction;
    // The object's own type may override a virtual function.
    if (record.DispatchVirtually != 0 && function->IsVirtual != 0 && object.StoredType != nullptr)
        if (Function* overriding = object.StoredType->FindFunction(function->Name, function->FunctionType, 0))
            function = overriding;
    auto* delegate = new (activation.FrameBase + record.ResultLocal) Delegate();
    delegate->CalledFunction = function;
    delegate->This = object;
    activation.Frame->TrackDelegate(delegate);
    return pc + sizeof(record);
}

// The stack and recursion errors are raised here, before any argument is copied; the frame
// then stays pushed until the executing frame's Call pops it.
Next PrepForFunctionCall(Activation& activation, const UnaryInstruction& record, int32_t pc) {
    ExecutableState* state = activation.State;
    if (state->CheckTimeout(*activation.Report)) return Leave;
    const unsigned char* slot = Resolve(activation, record.Value);
    if (slot == nullptr) return Leave;
    Function* function = reinterpret_cast<const Delegate*>(slot)->CalledFunction;
    if (function == nullptr) {
        state->ThrowException(*activation.Report, Vorn::String("Attempted to invoke a null delegate"));
        return Leave;
    }
    CallFrame* callee = state->PushFrame(function);
    if (callee->RaiseStackError(*activation.Report)) return Leave;
    // Whether this is copied depends on the function called, not on the one it is redirected to.
    return function->This != nullptr ? pc + static_cast<int32_t>(sizeof(record)) : pc + record.ThisCopySkip;
}

// The copies into the callee registered its arguments and this in the callee's scope, and the
// copy out of it takes the return value over, so the callee's end destroys none of its slots. A
// script callee runs in this run of the executor (EnteredCallee); its end comes back through
// ReturnToCaller. A native one is invoked through a Call.
Next FunctionCall(Activation& activation, const BareInstruction& record, int32_t pc) {
    CallFrame* callee = NewestFrame(activation);
    if (callee == activation.Frame) return RaiseInvalidInstruction(activation);
    callee->Flags = CallFrame::CallerManagesSlots;
    ExecutableState* state = activation.State;
    if (callee->CalledFunction->BoundFunction == ExecuteScriptFunction) {
        if (!state->EnterFrame(*callee, *activation.Report)) {
            state->PopFrame(callee);
            return Leave;
        }
        callee->Flags |= CallFrame::ReturnUnchecked;
        callee->Caller = activation.Frame;
        callee->StringBuildersAtEntry = state->StringBuilders.Size();
        activation.Enter(callee);
        return EnteredCallee;
    }
    Call call(callee);
    call.Invoke(*activation.Report);
    if (activation.Report->HasPendingException()) return Leave;
    // Destructors that run when the call is popped see this instruction done.
    Next next = pc + static_cast<int32_t>(sizeof(record));
    activation.Frame->ProgramCounter = next;
    return next;
}

Next ReturnToCaller(Activation& activation) {
    CallFrame* callee = activation.Frame;
    CallFrame* caller = callee->Caller;
    ExecutableState* state = activation.State;
    // Builders that an exception left open go with the function that opened them.
    while (state->StringBuilders.Size() > callee->StringBuildersAtEntry) state->StringBuilders.PopBack();
    activation.Enter(caller);
    Next next = Leave;
    if (!activation.Report->HasPendingException()) {
        // The caller's counter names its FunctionCall.
        next = caller->ProgramCounter + static_cast<int32_t>(sizeof(BareInstruction));
        caller->ProgramCounter = next;
    }
    state->PopFrame(callee);
    return next;
}

}  // namespace Mivra::Executor
