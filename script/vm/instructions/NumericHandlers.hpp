#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "script/library/values/ScalarArithmetic.hpp"
#include "script/library/values/VectorOperators.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/InstructionList.hpp"
#include "script/vm/instructions/Activation.hpp"
#include "support/String.hpp"

// The handler shapes of the numeric families, over the value type T and an operation on values
// of T (on the left, and by default on the right). Operands are resolved in record order; a
// result goes to the frame offset ResultLocal, or back into the left operand of a step or
// compound assignment. Below them, the binding of a whole family of opcodes to its shapes.
//
// The shapes, and the operand resolution and component loops they use, are always inlined: the
// dispatch loop is one function so large that the compiler's growth limits would otherwise leave
// them as calls.

namespace Mivra::Executor {

inline constexpr char DivideByZeroMessage[] = "Attempted to divide by zero";
inline constexpr char ModuloByZeroMessage[] = "Attempted to modulo by zero";

// The components of a vector that an operation takes as an array (VectorOperations) are read and
// written one at a time: a copy of the whole array would pass through the stack.
template <typename T>
struct IsComponentArray : std::false_type {};
template <typename C, size_t N>
struct IsComponentArray<std::array<C, N>> : std::true_type {};

template <typename T>
[[gnu::always_inline]] inline T LoadNumber(const unsigned char* at) {
    if constexpr (IsComponentArray<T>::value) {
        T value;
        for (size_t i = 0; i < value.size(); ++i) value[i] = Load<typename T::value_type>(at + i * sizeof(value[i]));
        return value;
    } else {
        return Load<T>(at);
    }
}

template <typename T>
[[gnu::always_inline]] inline void StoreNumber(unsigned char* at, const T& value) {
    if constexpr (IsComponentArray<T>::value) {
        for (size_t i = 0; i < value.size(); ++i) Store(at + i * sizeof(value[i]), value[i]);
    } else {
        Store(at, value);
    }
}

// Raises the message for the instruction at pc; kept out of the handlers' code in the dispatch
// loop.
[[gnu::cold, gnu::noinline]] inline void RaiseZeroDivisor(const Activation& activation, const char* message,
                                                          int32_t pc) {
    activation.Frame->ProgramCounter = pc;
    activation.State->ThrowException(*activation.Report, Vorn::String(message));
}

// With an isZero test, raises zeroMessage when it holds for the right operand, of type Right, of
// the instruction at pc, and answers true. The handlers of these shapes are self-contained.
template <typename Right, auto isZero, const char* zeroMessage>
bool IsZeroDivisor(const Activation& activation, const unsigned char* right, int32_t pc) {
    if constexpr (std::is_null_pointer_v<decltype(isZero)>) {
        return false;
    } else {
        if (!isZero(LoadNumber<Right>(right))) return false;
        RaiseZeroDivisor(activation, zeroMessage, pc);
        return true;
    }
}

// result := operation(value).
template <typename T, auto operation>
[[gnu::always_inline]] inline Next UnaryOperation(Activation& activation, const UnaryInstruction& record, int32_t pc) {
    const unsigned char* value = Resolve(activation, record.Value);
    if (value == nullptr) return Leave;
    StoreNumber(activation.FrameBase + record.ResultLocal, operation(LoadNumber<T>(value)));
    return pc + sizeof(record);
}

// value := operation(value).
template <typename T, auto operation, Shape shape = Shape::General>
[[gnu::always_inline]] inline Next StepOperation(Activation& activation, const OperandInstruction& record, int32_t pc) {
    unsigned char* value = ResolveAs<FirstKindOf(shape)>(activation, record.Value);
    if (value == nullptr) return Leave;
    StoreNumber(value, operation(LoadNumber<T>(value)));
    return pc + sizeof(record);
}

// result := operation(left, right). With an isZero test, a right operand for which it holds
// raises zeroMessage instead and nothing is written.
template <typename T, auto operation, auto isZero = nullptr, const char* zeroMessage = nullptr, typename Right = T,
          Shape shape = Shape::General>
[[gnu::always_inline]] inline Next BinaryOperation(Activation& activation, const BinaryInstruction& record, int32_t pc) {
    const unsigned char* left = ResolveAs<FirstKindOf(shape)>(activation, record.Left);
    if (left == nullptr) return Leave;
    const unsigned char* right = ResolveAs<SecondKindOf(shape)>(activation, record.Right);
    if (right == nullptr) return Leave;
    if (IsZeroDivisor<Right, isZero, zeroMessage>(activation, right, pc)) return Leave;
    StoreNumber(activation.FrameBase + record.ResultLocal, operation(LoadNumber<T>(left), LoadNumber<Right>(right)));
    return pc + sizeof(record);
}

// left := operation(left, right), with the same zero test as BinaryOperation.
template <typename T, auto operation, auto isZero = nullptr, const char* zeroMessage = nullptr, typename Right = T,
          Shape shape = Shape::General>
[[gnu::always_inline]] inline Next CompoundAssignmentOperation(Activation& activation, const CompoundAssignmentInstruction& record, int32_t pc) {
    unsigned char* left = ResolveAs<FirstKindOf(shape)>(activation, record.Left);
    if (left == nullptr) return Leave;
    const unsigned char* right = ResolveAs<SecondKindOf(shape)>(activation, record.Right);
    if (right == nullptr) return Leave;
    if (IsZeroDivisor<Right, isZero, zeroMessage>(activation, right, pc)) return Leave;
    StoreNumber(left, operation(LoadNumber<T>(left), LoadNumber<Right>(right)));
    return pc + sizeof(record);
}

// The operand types of an operation of a numeric family: its left (or only) and right operands.
template <typename Operation>
struct OperandTypes;
template <typename Result, typename Value>
struct OperandTypes<Result (*)(Value)> {
    using Left = Value;
};
template <typename Result, typename LeftValue, typename RightValue>
struct OperandTypes<Result (*)(LeftValue, RightValue)> {
    using Left = LeftValue;
    using Right = RightValue;
};
template <auto operation>
using LeftOperandOf = typename OperandTypes<decltype(operation)>::Left;
template <auto operation>
using RightOperandOf = typename OperandTypes<decltype(operation)>::Right;

// Which zero divisor an operation refuses: the division and modulo forms, compound or by a
// scalar, test their divisor; no other operation does.
enum class DivisorTest { None, Divide, Modulo };

consteval DivisorTest DivisorTestOf(std::string_view operation) {
    if (operation.ends_with("Divide")) return DivisorTest::Divide;
    if (operation.ends_with("Modulo")) return DivisorTest::Modulo;
    return DivisorTest::None;
}

// The zero test of a Divisor and the message it raises; none for DivisorTest::None.
template <typename Divisor, DivisorTest test>
consteval auto ZeroTest() {
    if constexpr (test == DivisorTest::None)
        return nullptr;
    else
        return static_cast<bool (*)(Divisor)>(&IsZero);
}
template <DivisorTest test>
inline constexpr const char* ZeroMessage = test == DivisorTest::Divide   ? DivideByZeroMessage
                                           : test == DivisorTest::Modulo ? ModuloByZeroMessage
                                                                         : nullptr;

// The handlers of an operation, with their types taken from it, for records of the shape.
template <auto operation, Shape shape>
inline constexpr auto NumericStepOf = &StepOperation<LeftOperandOf<operation>, operation, shape>;
template <auto operation, DivisorTest test, Shape shape>
inline constexpr auto NumericBinaryOf =
    &BinaryOperation<LeftOperandOf<operation>, operation, ZeroTest<RightOperandOf<operation>, test>(),
                     ZeroMessage<test>, RightOperandOf<operation>, shape>;
template <auto operation, DivisorTest test, Shape shape>
inline constexpr auto NumericCompoundAssignmentOf =
    &CompoundAssignmentOperation<LeftOperandOf<operation>, operation, ZeroTest<RightOperandOf<operation>, test>(),
                                 ZeroMessage<test>, RightOperandOf<operation>, shape>;

template <auto operation>
inline constexpr auto NumericUnary = SelfContained<&UnaryOperation<LeftOperandOf<operation>, operation>>{};
template <auto operation>
inline constexpr auto NumericStep = SelfContained<NumericStepOf<operation, Shape::General>>{};
template <auto operation, DivisorTest test>
inline constexpr auto NumericBinary = SelfContained<NumericBinaryOf<operation, test, Shape::General>>{};
template <auto operation, DivisorTest test>
inline constexpr auto NumericCompoundAssignment =
    SelfContained<NumericCompoundAssignmentOf<operation, test, Shape::General>>{};

}  // namespace Mivra::Executor

// Binds a member of a numeric family, as the family lists of InstructionList.hpp give it, to the
// handler shape of its record: Type##Operations names the value type's operations class, whose
// static functions are named after the operations of the family. A compound assignment runs the
// operation of its operator, and the divisions and modulos test their divisor for zero, unless
// bound with MIVRA_BIND_NUMERIC_UNTESTED. Copies are bound with the copies of every type.
//     MIVRA_ARITHMETIC_FAMILY(MIVRA_BIND_NUMERIC, Real)
#define MIVRA_BIND_NUMERIC(Operation, Type, Record) \
    MIVRA_NUMERIC_##Record(Operation, Type, ::Mivra::Executor::DivisorTestOf(#Operation))
#define MIVRA_BIND_NUMERIC_UNTESTED(Operation, Type, Record) \
    MIVRA_NUMERIC_##Record(Operation, Type, ::Mivra::Executor::DivisorTest::None)

#define MIVRA_NUMERIC_UnaryInstruction(Operation, Type, divisorTest) \
    template <>                                                      \
    inline constexpr auto HandlerOf<Instruction::Operation##Type> = NumericUnary<&Type##Operations::Operation>;
#define MIVRA_NUMERIC_OperandInstruction(Operation, Type, divisorTest)                       \
    template <>                                                                              \
    inline constexpr auto HandlerOf<Instruction::Operation##Type> = NumericStep<&Type##Operations::Operation>; \
    template <Shape shape>                                                                   \
    inline constexpr auto ShapedHandlerOf<Instruction::Operation##Type, shape> =             \
        NumericStepOf<&Type##Operations::Operation, shape>;
#define MIVRA_NUMERIC_BinaryInstruction(Operation, Type, divisorTest)              \
    template <>                                                                    \
    inline constexpr auto HandlerOf<Instruction::Operation##Type> =                \
        NumericBinary<&Type##Operations::Operation, divisorTest>;                  \
    template <Shape shape>                                                         \
    inline constexpr auto ShapedHandlerOf<Instruction::Operation##Type, shape> =   \
        NumericBinaryOf<&Type##Operations::Operation, divisorTest, shape>;
#define MIVRA_NUMERIC_CompoundAssignmentInstruction(Operation, Type, divisorTest)                   \
    template <>                                                                                     \
    inline constexpr auto HandlerOf<Instruction::Operation##Type> =                                 \
        NumericCompoundAssignment<&Type##Operations::MIVRA_OPERATOR_OF_##Operation, divisorTest>;   \
    template <Shape shape>                                                                          \
    inline constexpr auto ShapedHandlerOf<Instruction::Operation##Type, shape> =                    \
        NumericCompoundAssignmentOf<&Type##Operations::MIVRA_OPERATOR_OF_##Operation, divisorTest, shape>;
#define MIVRA_NUMERIC_CopyInstruction(Operation, Type, divisorTest)

// The operation of each compound assignment.
#define MIVRA_OPERATOR_OF_AssignmentAdd Add
#define MIVRA_OPERATOR_OF_AssignmentSubtract Subtract
#define MIVRA_OPERATOR_OF_AssignmentMultiply Multiply
#define MIVRA_OPERATOR_OF_AssignmentDivide Divide
#define MIVRA_OPERATOR_OF_AssignmentModulo Modulo
#define MIVRA_OPERATOR_OF_AssignmentPow Pow
#define MIVRA_OPERATOR_OF_AssignmentScalarMultiply ScalarMultiply
#define MIVRA_OPERATOR_OF_AssignmentScalarDivide ScalarDivide
#define MIVRA_OPERATOR_OF_AssignmentScalarModulo ScalarModulo
#define MIVRA_OPERATOR_OF_AssignmentScalarPow ScalarPow
#define MIVRA_OPERATOR_OF_AssignmentBitshiftLeft BitshiftLeft
#define MIVRA_OPERATOR_OF_AssignmentBitshiftRight BitshiftRight
#define MIVRA_OPERATOR_OF_AssignmentBitwiseOr BitwiseOr
#define MIVRA_OPERATOR_OF_AssignmentBitwiseXor BitwiseXor
#define MIVRA_OPERATOR_OF_AssignmentBitwiseAnd BitwiseAnd
