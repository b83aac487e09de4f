#pragma once

#include <cstdint>
#include <type_traits>

#include "script/vm/instructions/NumericHandlers.hpp"

// The Integer family, opcodes 23 to 55. Arithmetic wraps; nothing traps, not even the minimum
// value divided by -1.

namespace Mivra::Executor {

// The operations of a signed integer type T, wrapping in its width.
template <typename T>
struct IntegerArithmetic {
    using Unsigned = std::make_unsigned_t<T>;
    // Shift counts use their low bits only: 5 of them for 32-bit values.
    static constexpr T ShiftMask = sizeof(T) * 8 - 1;

    static T Wrap(Unsigned value) { return static_cast<T>(value); }

    static T Negate(T a) { return Wrap(Unsigned{0} - static_cast<Unsigned>(a)); }
    static T BitwiseNot(T a) { return ~a; }
    static T Increment(T a) { return Wrap(static_cast<Unsigned>(a) + 1u); }
    static T Decrement(T a) { return Wrap(static_cast<Unsigned>(a) - 1u); }
    static T Add(T a, T b) { return Wrap(static_cast<Unsigned>(a) + static_cast<Unsigned>(b)); }
    static T Subtract(T a, T b) { return Wrap(static_cast<Unsigned>(a) - static_cast<Unsigned>(b)); }
    static T Multiply(T a, T b) { return Wrap(static_cast<Unsigned>(a) * static_cast<Unsigned>(b)); }
    // Truncates toward zero; the minimum value divided by -1 wraps to itself, with remainder 0.
    static T Divide(T a, T b) { return b == -1 ? Negate(a) : a / b; }
    static T Modulo(T a, T b) { return b == -1 ? 0 : a % b; }
    static bool IsZero(T b) { return b == 0; }
    // 1 for an exponent of 0, 0 for a negative one; otherwise repeated squaring, wrapping. Once
    // the result is 0 it stays 0.
    static T Pow(T base, T exponent) {
        Unsigned result = exponent >= 0 ? 1 : 0;
        auto factor = static_cast<Unsigned>(base);
        while (exponent != 0 && result != 0) {
            if ((exponent & 1) != 0) result *= factor;
            factor *= factor;
            exponent >>= 1;
        }
        return Wrap(result);
    }
    static T BitshiftLeft(T a, T b) { return Wrap(static_cast<Unsigned>(a) << (b & ShiftMask)); }
    // Arithmetic: the sign bit is copied in.
    static T BitshiftRight(T a, T b) { return a >> (b & ShiftMask); }
    static T BitwiseOr(T a, T b) { return a | b; }
    static T BitwiseXor(T a, T b) { return a ^ b; }
    static T BitwiseAnd(T a, T b) { return a & b; }

    // Tests give a Boolean byte.
    static uint8_t TestEquality(T a, T b) { return a == b; }
    static uint8_t TestInequality(T a, T b) { return a != b; }
    static uint8_t TestLessThan(T a, T b) { return a < b; }
    static uint8_t TestLessThanOrEqualTo(T a, T b) { return a <= b; }
    static uint8_t TestGreaterThan(T a, T b) { return a > b; }
    static uint8_t TestGreaterThanOrEqualTo(T a, T b) { return a >= b; }
};

using IntegerOperations = IntegerArithmetic<int32_t>;

template <auto operation>
inline constexpr auto IntegerBinary = SelfContained<&BinaryOperation<int32_t, operation>>{};
template <auto operation>
inline constexpr auto IntegerAssignment = SelfContained<&CompoundAssignmentOperation<int32_t, operation>>{};
template <auto operation>
inline constexpr auto IntegerUnary = SelfContained<&UnaryOperation<int32_t, operation>>{};
template <auto operation>
inline constexpr auto IntegerStep = SelfContained<&StepOperation<int32_t, operation>>{};

template <> inline constexpr auto HandlerOf<Instruction::BitwiseNotInteger> = IntegerUnary<IntegerOperations::BitwiseNot>;
template <> inline constexpr auto HandlerOf<Instruction::BitshiftLeftInteger> = IntegerBinary<IntegerOperations::BitshiftLeft>;
template <> inline constexpr auto HandlerOf<Instruction::BitshiftRightInteger> = IntegerBinary<IntegerOperations::BitshiftRight>;
template <> inline constexpr auto HandlerOf<Instruction::BitwiseOrInteger> = IntegerBinary<IntegerOperations::BitwiseOr>;
template <> inline constexpr auto HandlerOf<Instruction::BitwiseXorInteger> = IntegerBinary<IntegerOperations::BitwiseXor>;
template <> inline constexpr auto HandlerOf<Instruction::BitwiseAndInteger> = IntegerBinary<IntegerOperations::BitwiseAnd>;
template <> inline constexpr auto HandlerOf<Instruction::AssignmentBitshiftLeftInteger> =
    IntegerAssignment<IntegerOperations::BitshiftLeft>;
template <> inline constexpr auto HandlerOf<Instruction::AssignmentBitshiftRightInteger> =
    IntegerAssignment<IntegerOperations::BitshiftRight>;
template <> inline constexpr auto HandlerOf<Instruction::AssignmentBitwiseOrInteger> =
    IntegerAssignment<IntegerOperations::BitwiseOr>;
template <> inline constexpr auto HandlerOf<Instruction::AssignmentBitwiseXorInteger> =
    IntegerAssignment<IntegerOperations::BitwiseXor>;
template <> inline constexpr auto HandlerOf<Instruction::AssignmentBitwiseAndInteger> =
    IntegerAssignment<IntegerOperations::BitwiseAnd>;
template <> inline constexpr auto HandlerOf<Instruction::TestInequalityInteger> = IntegerBinary<IntegerOperations::TestInequality>;
template <> inline constexpr auto HandlerOf<Instruction::TestEqualityInteger> = IntegerBinary<IntegerOperations::TestEquality>;
template <> inline constexpr auto HandlerOf<Instruction::NegateInteger> = IntegerUnary<IntegerOperations::Negate>;
template <> inline constexpr auto HandlerOf<Instruction::IncrementInteger> = IntegerStep<IntegerOperations::Increment>;
template <> inline constexpr auto HandlerOf<Instruction::DecrementInteger> = IntegerStep<IntegerOperations::Decrement>;
template <> inline constexpr auto HandlerOf<Instruction::AddInteger> = IntegerBinary<IntegerOperations::Add>;
template <> inline constexpr auto HandlerOf<Instruction::SubtractInteger> = IntegerBinary<IntegerOperations::Subtract>;
template <> inline constexpr auto HandlerOf<Instruction::MultiplyInteger> = IntegerBinary<IntegerOperations::Multiply>;
template <> inline constexpr auto HandlerOf<Instruction::DivideInteger> =
    SelfContained<&BinaryOperation<int32_t, IntegerOperations::Divide, IntegerOperations::IsZero, DivideByZeroMessage>>{};
template <> inline constexpr auto HandlerOf<Instruction::ModuloInteger> =
    SelfContained<&BinaryOperation<int32_t, IntegerOperations::Modulo, IntegerOperations::IsZero, ModuloByZeroMessage>>{};
template <> inline constexpr auto HandlerOf<Instruction::PowInteger> = IntegerBinary<IntegerOperations::Pow>;
template <> inline constexpr auto HandlerOf<Instruction::AssignmentAddInteger> = IntegerAssignment<IntegerOperations::Add>;
template <> inline constexpr auto HandlerOf<Instruction::AssignmentSubtractInteger> =
    IntegerAssignment<IntegerOperations::Subtract>;
template <> inline constexpr auto HandlerOf<Instruction::AssignmentMultiplyInteger> =
    IntegerAssignment<IntegerOperations::Multiply>;
template <> inline constexpr auto HandlerOf<Instruction::AssignmentDivideInteger> =
    SelfContained<&CompoundAssignmentOperation<int32_t, IntegerOperations::Divide, IntegerOperations::IsZero,
                                              DivideByZeroMessage>>{};
template <> inline constexpr auto HandlerOf<Instruction::AssignmentModuloInteger> =
    SelfContained<&CompoundAssignmentOperation<int32_t, IntegerOperations::Modulo, IntegerOperations::IsZero,
                                              ModuloByZeroMessage>>{};
template <> inline constexpr auto HandlerOf<Instruction::AssignmentPowInteger> = IntegerAssignment<IntegerOperations::Pow>;
template <> inline constexpr auto HandlerOf<Instruction::TestLessThanInteger> = IntegerBinary<IntegerOperations::TestLessThan>;
template <> inline constexpr auto HandlerOf<Instruction::TestLessThanOrEqualToInteger> =
    IntegerBinary<IntegerOperations::TestLessThanOrEqualTo>;
template <> inline constexpr auto HandlerOf<Instruction::TestGreaterThanInteger> =
    IntegerBinary<IntegerOperations::TestGreaterThan>;
template <> inline constexpr auto HandlerOf<Instruction::TestGreaterThanOrEqualToInteger> =
    IntegerBinary<IntegerOperations::TestGreaterThanOrEqualTo>;

}  // namespace Mivra::Executor
