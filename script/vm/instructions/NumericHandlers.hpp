#pragma once

#include <type_traits>

#include "script/vm/ExecutableState.hpp"
#include "script/vm/instructions/Activation.hpp"
#include "support/String.hpp"

// The handler shapes of the numeric families, over the value type T and an operation on values
// of T. Operands are resolved in record order; a result goes to the frame offset ResultLocal, or
// back into the left operand of a step or compound assignment.

namespace Mivra::Executor {

inline constexpr char DivideByZeroMessage[] = "Attempted to divide by zero";
inline constexpr char ModuloByZeroMessage[] = "Attempted to modulo by zero";

// With an isZero test, raises zeroMessage when it holds for the right operand of the
// instruction at pc, and answers true. The handlers of these shapes are self-contained.
template <typename T, auto isZero, const char* zeroMessage>
bool IsZeroDivisor(const Activation& activation, const unsigned char* right, int32_t pc) {
    if constexpr (std::is_null_pointer_v<decltype(isZero)>) {
        return false;
    } else {
        if (!isZero(Load<T>(right))) return false;
        activation.Frame->ProgramCounter = pc;
        activation.State->ThrowException(*activation.Report, Vorn::String(zeroMessage));
        return true;
    }
}

// result := operation(value).
template <typename T, auto operation>
Next UnaryOperation(Activation& activation, const UnaryInstruction& record, int32_t pc) {
    const unsigned char* value = Resolve(activation, record.Value);
    if (value == nullptr) return Leave;
    Store(activation.FrameBase + record.ResultLocal, operation(Load<T>(value)));
    return pc + sizeof(record);
}

// value := operation(value).
template <typename T, auto operation>
Next StepOperation(Activation& activation, const OperandInstruction& record, int32_t pc) {
    unsigned char* value = Resolve(activation, record.Value);
    if (value == nullptr) return Leave;
    Store(value, operation(Load<T>(value)));
    return pc + sizeof(record);
}

// result := operation(left, right). With an isZero test, a right operand for which it holds
// raises zeroMessage instead and nothing is written.
template <typename T, auto operation, auto isZero = nullptr, const char* zeroMessage = nullptr>
Next BinaryOperation(Activation& activation, const BinaryInstruction& record, int32_t pc) {
    const unsigned char* left = Resolve(activation, record.Left);
    if (left == nullptr) return Leave;
    const unsigned char* right = Resolve(activation, record.Right);
    if (right == nullptr) return Leave;
    if (IsZeroDivisor<T, isZero, zeroMessage>(activation, right, pc)) return Leave;
    Store(activation.FrameBase + record.ResultLocal, operation(Load<T>(left), Load<T>(right)));
    return pc + sizeof(record);
}

// left := operation(left, right), with the same zero test as BinaryOperation.
template <typename T, auto operation, auto isZero = nullptr, const char* zeroMessage = nullptr>
Next CompoundAssignmentOperation(Activation& activation, const CompoundAssignmentInstruction& record, int32_t pc) {
    unsigned char* left = Resolve(activation, record.Left);
    if (left == nullptr) return Leave;
    const unsigned char* right = Resolve(activation, record.Right);
    if (right == nullptr) return Leave;
    if (IsZeroDivisor<T, isZero, zeroMessage>(activation, right, pc)) return Leave;
    Store(left, operation(Load<T>(left), Load<T>(right)));
    return pc + sizeof(record);
}

}  // namespace Mivra::Executor
