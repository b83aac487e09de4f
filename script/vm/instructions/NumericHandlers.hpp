#pragma once

#include "script/vm/ExecutableState.hpp"
#include "script/vm/instructions/Activation.hpp"
#include "support/String.hpp"

// The handler shapes of the numeric families, over the value type T and an operation on values
// of T. Operands are resolved in record order; a result goes to the frame offset ResultLocal, or
// back into the left operand of a step or compound assignment.

namespace Mivra::Executor {

inline constexpr char DivideByZeroMessage[] = "Attempted to divide by zero";
inline constexpr char ModuloByZeroMessage[] = "Attempted to modulo by zero";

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

// result := operation(left, right). With a zeroMessage, a right operand for which isZero holds
// raises that message instead and nothing is written.
template <typename T, auto operation, auto isZero = nullptr, const char* zeroMessage = nullptr>
Next BinaryOperation(Activation& activation, const BinaryInstruction& record, int32_t pc) {
    const unsigned char* left = Resolve(activation, record.Left);
    if (left == nullptr) return Leave;
    const unsigned char* right = Resolve(activation, record.Right);
    if (right == nullptr) return Leave;
    if constexpr (zeroMessage != nullptr) {
        if (isZero(Load<T>(right))) {
            activation.State->ThrowException(*activation.Report, Vorn::String(zeroMessage));
            return Leave;
        }
    }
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
    if constexpr (zeroMessage != nullptr) {
        if (isZero(Load<T>(right))) {
            activation.State->ThrowException(*activation.Report, Vorn::String(zeroMessage));
            return Leave;
        }
    }
    Store(left, operation(Load<T>(left), Load<T>(right)));
    return pc + sizeof(record);
}

}  // namespace Mivra::Executor
