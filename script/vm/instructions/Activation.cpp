#include "script/vm/instructions/Activation.hpp"

#include "script/types/Function.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra::Executor {

Next RaiseInvalidInstruction(const Activation& activation) {
    int32_t opcode = Load<int32_t>(activation.Executing->ExecutableCode.begin() + activation.Frame->ProgramCounter);
    activation.State->ThrowException(*activation.Report, Vorn::String::Format("Invalid instruction (opcode %d)", opcode));
    return Leave;
}

unsigned char* ResolveSlowly(const Activation& activation, const Operand& operand, unsigned char* frameBase) {
    switch (operand.Kind) {
    case OperandKind::Constant: {
        const Vorn::PagedArena& constants = activation.Executing->ConstantPages;
        if (static_cast<uint32_t>(operand.Offset) < constants.PageCount() * Vorn::PagedArena::PageSize)
            return constants.At(static_cast<uint32_t>(operand.Offset));
        break;
    }
    case OperandKind::Field: {
        const auto* handle = reinterpret_cast<const Handle*>(frameBase + operand.Offset);
        auto* object = static_cast<unsigned char*>(handle->Dereference());
        if (object != nullptr) return object + operand.FieldOffset;
        activation.State->ThrowNullReferenceException(*activation.Report);
        return nullptr;
    }
    default:
        break;
    }
    RaiseInvalidInstruction(activation);
    return nullptr;
}

}  // namespace Mivra::Executor
