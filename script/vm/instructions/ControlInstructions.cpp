#include "script/vm/instructions/ControlInstructions.hpp"

#include "platform/os/NativeDebugger.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/ScopeRecord.hpp"

namespace Mivra::Executor {

Next InternalDebugBreakpoint(Activation&, const BareInstruction& record, int32_t pc) {
    Platform::BreakIntoNativeDebugger();
    return pc + sizeof(record);
}

// Raising an exception fills in its native part, which must have been built.
Next ThrowException(Activation& activation, const OperandInstruction& record, int32_t) {
    const unsigned char* slot = Resolve(activation, record.Value);
    if (slot == nullptr) return Leave;
    const auto& exception = *reinterpret_cast<const Handle*>(slot);
    ExecutableState& state = *activation.State;
    if (exception.IsNull())
        state.ThrowNullReferenceException(*activation.Report);
    else if (state.UnbuiltNativeParts == 0 ||
             !state.RefuseUnbuiltValue(Core::GetInstance().ExceptionType, &exception, *activation.Report))
        state.ThrowException(*activation.Report, exception);
    return Leave;
}

// Corrupt code that ends a time-out the frame did not begin raises instead.
Next EndTimeout(Activation& activation, const BareInstruction& record, int32_t pc) {
    if (activation.Frame->TimeoutCount == 0) return RaiseInvalidInstruction(activation);
    if (activation.State->PopTimeout(*activation.Frame)) return Leave;
    return pc + sizeof(record);
}

}  // namespace Mivra::Executor
