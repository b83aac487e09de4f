/*
 * Checks the interpreter's float instructions with tables of rows handed to RunCases: an
 * instruction, its left and right operands, the expected result and, where it must raise, the
 * expected exception. One-operand instructions leave the right operand as {}, and a row that
 * raises expects a result of 0. The rows gather around rounding, signed zeros, infinities and NaN,
 * where a change of formula or precision shows first.
 */
#include <cmath>
#include <limits>

#include "NumericInstructionFixture.hpp"

namespace Mivra {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();
// From 2^24 on, floats are 2 apart, so 2^24 + 1 falls halfway and rounds to the even neighbour,
// 2^24 itself. A sum kept in double would give 16777217.
constexpr float TwoTo24 = 16777216.0f;

using RealInstructionTest = NumericInstructionTest;

// The zero check takes -0.0 as zero but lets NaN through, so 0 / NaN is NaN. Modulo keeps the sign
// of the dividend: -5.5 by 2 leaves -1.5, while 5.5 by -2 leaves 1.5. Pow raises nothing: 0 to the
// power -1 is Infinity.
TEST_F(RealInstructionTest, ArithmeticIsSinglePrecisionIeeeAndOnlyZeroDivisorsRaise) {
    RunCases({
        {Instruction::AddReal, R(TwoTo24), R(1.0f), R(TwoTo24)},
        {Instruction::AddReal, R(0.5f), R(0.25f), R(0.75f)},
        {Instruction::SubtractReal, R(0.0f), R(0.0f), R(0.0f)},
        {Instruction::MultiplyReal, R(3.4e38f), R(10.0f), R(Infinity)},
        {Instruction::DivideReal, R(1.0f), R(3.0f), R(1.0f / 3.0f)},
        {Instruction::DivideReal, R(1.0f), R(0.0f), R(0.0f), DivideByZero},
        {Instruction::DivideReal, R(1.0f), R(-0.0f), R(0.0f), DivideByZero},
        {Instruction::DivideReal, R(0.0f), R(NaN), R(NaN)},
        {Instruction::ModuloReal, R(5.5f), R(2.0f), R(1.5f)},
        {Instruction::ModuloReal, R(-5.5f), R(2.0f), R(-1.5f)},
        {Instruction::ModuloReal, R(5.5f), R(-2.0f), R(1.5f)},
        {Instruction::ModuloReal, R(Infinity), R(2.0f), R(NaN)},
        {Instruction::ModuloReal, R(3.0f), R(Infinity), R(3.0f)},
        {Instruction::ModuloReal, R(1.0f), R(-0.0f), R(0.0f), ModuloByZero},
        {Instruction::PowReal, R(2.0f), R(10.0f), R(1024.0f)},
        {Instruction::PowReal, R(-8.0f), R(1.0f / 3.0f), R(NaN)},
        {Instruction::PowReal, R(0.0f), R(-1.0f), R(Infinity)},
        {Instruction::PowReal, R(NaN), R(0.0f), R(1.0f)},
        {Instruction::NegateReal, R(0.0f), {}, R(-0.0f)},
        {Instruction::NegateReal, R(-Infinity), {}, R(Infinity)},
        {Instruction::IncrementReal, R(TwoTo24), {}, R(TwoTo24)},
        {Instruction::IncrementReal, R(-0.5f), {}, R(0.5f)},
        {Instruction::DecrementReal, R(1.5f), {}, R(0.5f)},
        {Instruction::AssignmentAddReal, R(1.0f), R(-1.0f), R(0.0f)},
        {Instruction::AssignmentSubtractReal, R(1.0f), R(Infinity), R(-Infinity)},
        {Instruction::AssignmentMultiplyReal, R(-2.0f), R(0.0f), R(-0.0f)},
        {Instruction::AssignmentDivideReal, R(3.0f), R(-2.0f), R(-1.5f)},
        {Instruction::AssignmentDivideReal, R(3.0f), R(0.0f), R(0.0f), DivideByZero},
        {Instruction::AssignmentModuloReal, R(7.0f), R(2.5f), R(2.0f)},
        {Instruction::AssignmentModuloReal, R(7.0f), R(0.0f), R(0.0f), ModuloByZero},
        {Instruction::AssignmentPowReal, R(9.0f), R(0.5f), R(3.0f)},
    });
}

// No tolerance applies here, unlike in the equality of Real vectors: 1e-9 differs from 0. With a
// NaN both < and >= are false, so neither can be computed as the negation of the other.
TEST_F(RealInstructionTest, TestsAreExactAndFalseWhereANaNOrders) {
    RunCases({
        {Instruction::TestEqualityReal, R(NaN), R(NaN), B(false)},
        {Instruction::TestInequalityReal, R(NaN), R(NaN), B(true)},
        {Instruction::TestEqualityReal, R(0.0f), R(-0.0f), B(true)},
        {Instruction::TestEqualityReal, R(1e-9f), R(0.0f), B(false)},
        {Instruction::TestInequalityReal, R(1.0f), R(1.0f), B(false)},
        {Instruction::TestLessThanReal, R(NaN), R(1.0f), B(false)},
        {Instruction::TestGreaterThanOrEqualToReal, R(NaN), R(1.0f), B(false)},
        {Instruction::TestLessThanOrEqualToReal, R(-0.0f), R(0.0f), B(true)},
        {Instruction::TestGreaterThanReal, R(Infinity), R(3.4e38f), B(true)},
        {Instruction::TestLessThanReal, R(1.0f), R(2.0f), B(true)},
    });
}

}  // namespace
}  // namespace Mivra
