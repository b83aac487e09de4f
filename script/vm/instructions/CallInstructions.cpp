/*
 * Carries out the less common steps of delegates and calls that the inline handlers hand over.
 * PropertyDelegate and VirtualTarget choose what a delegate binds, while the other functions push,
 * invoke or drop a callee's frame around PrepForFunctionCall and FunctionCall. Failures go into
 * the activation's report and are answered with Leave, or with false by PushFrameOrRaise.
 */
#include "script/vm/instructions/CallInstructions.hpp"

#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra::Executor {

// A property object holds the getter delegate and then the setter delegate.
Next PropertyDelegate(Activation& activation, const PropertyDelegateInstruction& record, int32_t pc) {
    Handle property =
        activation.State->AllocateDefaultConstructedHeapObject(record.PropertyType, *activation.Report, 0);
    if (activation.Report->HasPendingException()) return Leave;
    // The slot is written and tracked only after the exception check, so a raising allocation
    // leaves it untouched.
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

// A null handle has no stored type, and a lookup may find nothing; both fall back to the record's
// own function, so this never answers null for a non-null one.
Function* VirtualTarget(const InstanceDelegateInstruction& record, const Handle& object) {
    Function* function = record.CalledFunction;
    if (object.StoredType != nullptr)
        if (Function* overriding = object.StoredType->FindFunction(function->Name, function->FunctionType, 0))
            return overriding;
    return function;
}

Next RaiseNullDelegate(Activation& activation) {
    activation.State->ThrowException(*activation.Report, Vorn::String(NullDelegateMessage));
    return Leave;
}

// PrepForFunctionCall is bound as self-contained, so the loop has not recorded the counter; it
// must be set before the push can raise.
bool PushFrameOrRaise(Activation& activation, Function* function, int32_t pc) {
    activation.Frame->ProgramCounter = pc;
    return !activation.State->PushFrame(function)->RaiseStackError(*activation.Report);
}

// FunctionCall comes here when no callee frame lies above the executing one, and CallNative when
// there is no thunk, its conditions fail or the thunk answers false.
Next InvokeCallee(Activation& activation, const BareInstruction& record, int32_t pc) {
    CallFrame* callee = NewestFrame(activation);
    if (callee == activation.Frame) return RaiseInvalidInstruction(activation);
    callee->Flags = CallFrame::CallerManagesSlots;
    Call call(callee);
    call.InvokeNative(*activation.Report);
    // Leaving here keeps the counter on the FunctionCall that failed.
    if (activation.Report->HasPendingException()) return Leave;
    // Destructors that run when the call is popped see this instruction done.
    Next next = pc + static_cast<int32_t>(sizeof(record));
    activation.Frame->ProgramCounter = next;
    return next;
}

// Entered when EnterFrame refuses a script callee: its frame goes before the caller leaves.
Next AbandonCallee(Activation& activation, CallFrame* callee) {
    activation.State->PopFrame(callee);
    return Leave;
}

}  // namespace Mivra::Executor
