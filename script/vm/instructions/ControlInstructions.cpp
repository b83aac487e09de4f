#include "script/vm/instructions/ControlInstructions.hpp"

#include "platform/os/NativeDebugger.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/ScopeRecord.hpp"

namespace Mivra::Executor {

Next InternalDebugBreakpoint(Activation&, const BareInstruction& record, int32_t pc) {
    Platform::BreakIntoNativeDebugger();
    return pc + sizeof(record);
}

Next ThrowException(Activation& activation, const OperandInstruction& record, int32_t) {
    const unsigned char* slot = Resolve(activation, record.Value);
    if (slot == nullptr) return Leave;
    const auto& exception = *reinterpret_cast<const Handle*>(slot);
    if (exception.IsNull())
        activation.State->ThrowNullReferenceException(*activation.Report);
    else
        activation.State->ThrowException(*activation.Report, exception);
    return Leave;
}

// Corrupt code that ends a time-out the frame did not begin raises instead.
Next EndTimeout(Activation& activation, const BareInstruction& record, int32_t pc) {
    if (activation.Frame->TimeoutCount == 0) return RaiseInvalidInstruction(activation);
    if (activation.State->PopTimeout(*activation.Frame)) return Leave;
    return pc + sizeof(record);
}

}  // namespace Mivra::Executor
