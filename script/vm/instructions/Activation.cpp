#include "script/vm/instructions/Activation.hpp"

#include <algorithm>

#include "script/types/Function.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra::Executor {
namespace {

// The offset of the record that holds the operand: the last one that starts at or before it.
int32_t RecordOffsetOf(const Activation& activation, const Operand& operand) {
    const FunctionCode& code = *activation.Frame->CalledFunction->Code;
    auto at = static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(&operand) - code.ExecutableCode.begin());
    const uint32_t* following = std::upper_bound(code.InstructionOffsets.begin(), code.InstructionOffsets.end(), at);
    return static_cast<int32_t>(*(following - 1));
}

// Raises the exception of an operand that names no storage, or the null-reference exception of
// a Field through a null handle; answers null.
[[gnu::noinline, gnu::cold]] unsigned char* RaiseUnresolved(const Activation& activation, const Operand& operand) {
    activation.Frame->ProgramCounter = RecordOffsetOf(activation, operand);
    if (operand.Kind == OperandKind::Field)
        activation.State->ThrowNullReferenceException(*activation.Report);
    else
        RaiseInvalidInstruction(activation);
    return nullptr;
}

}  // namespace

Next RaiseInvalidInstruction(const Activation& activation) {
    int32_t opcode = Load<int32_t>(activation.Frame->CalledFunction->Code->ExecutableCode.begin() + activation.Frame->ProgramCounter);
    activation.State->ThrowException(*activation.Report, Vorn::String::Format("Invalid instruction (opcode %d)", opcode));
    return Leave;
}

// Fields come first: they are the operands that object code resolves most.
unsigned char* ResolveSlowly(const Activation& activation, const Operand& operand, unsigned char* frameBase) {
    if (operand.Kind == OperandKind::Field) [[likely]] {
        const auto* handle = reinterpret_cast<const Handle*>(frameBase + operand.Offset);
        if (auto* object = static_cast<unsigned char*>(handle->Dereference())) [[likely]]
            return object + operand.FieldOffset;
    } else if (operand.Kind == OperandKind::Constant) {
        const Vorn::PagedArena& constants = activation.Frame->CalledFunction->Code->ConstantPages;
        if (static_cast<uint32_t>(operand.Offset) < constants.PageCount() * Vorn::PagedArena::PageSize)
            return constants.At(static_cast<uint32_t>(operand.Offset));
    }
    return RaiseUnresolved(activation, operand);
}

}  // namespace Mivra::Executor
