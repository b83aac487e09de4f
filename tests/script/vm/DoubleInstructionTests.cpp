/*
 * Tables of cases for the 64-bit integer and double-precision instructions, run by RunCases from
 * the shared numeric fixture. A row gives the instruction, its left and right operands, the
 * expected result and, where one is due, the exception; unary instructions have {} as the right
 * operand. Many operands are chosen so that an implementation working in 32 bits, in single
 * precision or with unsigned comparison gives a different answer.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "NumericInstructionFixture.hpp"

namespace Mivra {
namespace {

constexpr int64_t Min = std::numeric_limits<int64_t>::min();
constexpr int64_t Max = std::numeric_limits<int64_t>::max();
// The brace makes the shifted 1 a 64-bit value; shifting a 32-bit int by 32 would be undefined.
// Its low 32 bits are zero, so code that reads just that half of an operand sees 0.
constexpr int64_t TwoTo32 = int64_t{1} << 32;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

using DoubleInstructionTest = NumericInstructionTest;

// Results are kept modulo 2^64: (2^32 + 1) * (2^32 - 1) is 2^64 - 1, which reads as -1, and 2^32 *
// 2^32 leaves 0. Min divided by -1 would be 2^63, one more than Max, so it wraps to Min with
// remainder 0, and must be handled apart because the plain C++ division overflows.
TEST_F(DoubleInstructionTest, DoubleIntegersWrapIn64BitsAndOnlyZeroDivisorsRaise) {
    // Quotients are cut towards zero, 7 / -2 being -3, and a remainder takes the sign of the
    // dividend, so 9 % -4 is 1. Dividing 5 by 2^32 must not raise although the divisor's low half
    // is zero. A negative exponent gives 0 for base 3, and 0 to the power 0 is 1.
    RunCases({
        {Instruction::AddDoubleInteger, L(Max), L(1), L(Min)},
        {Instruction::AddDoubleInteger, L(TwoTo32 - 1), L(1), L(TwoTo32)},
        {Instruction::SubtractDoubleInteger, L(0), L(TwoTo32), L(-TwoTo32)},
        {Instruction::MultiplyDoubleInteger, L(TwoTo32), L(TwoTo32), L(0)},
        {Instruction::MultiplyDoubleInteger, L(TwoTo32 + 1), L(TwoTo32 - 1), L(-1)},
        {Instruction::DivideDoubleInteger, L(7), L(-2), L(-3)},
        {Instruction::DivideDoubleInteger, L(Min), L(-1), L(Min)},
        {Instruction::DivideDoubleInteger, L(5), L(0), L(0), DivideByZero},
        {Instruction::DivideDoubleInteger, L(5), L(TwoTo32), L(0)},
        {Instruction::ModuloDoubleInteger, L(-7), L(2), L(-1)},
        {Instruction::ModuloDoubleInteger, L(Min), L(-1), L(0)},
        {Instruction::ModuloDoubleInteger, L(5), L(0), L(0), ModuloByZero},
        {Instruction::PowDoubleInteger, L(2), L(62), L(int64_t{1} << 62)},
        {Instruction::PowDoubleInteger, L(2), L(63), L(Min)},
        {Instruction::PowDoubleInteger, L(2), L(64), L(0)},
        {Instruction::PowDoubleInteger, L(3), L(-2), L(0)},
        {Instruction::PowDoubleInteger, L(0), L(0), L(1)},
        {Instruction::NegateDoubleInteger, L(Min), {}, L(Min)},
        {Instruction::NegateDoubleInteger, L(TwoTo32), {}, L(-TwoTo32)},
        {Instruction::IncrementDoubleInteger, L(TwoTo32 - 1), {}, L(TwoTo32)},
        {Instruction::IncrementDoubleInteger, L(Max), {}, L(Min)},
        {Instruction::DecrementDoubleInteger, L(0), {}, L(-1)},
        {Instruction::DecrementDoubleInteger, L(TwoTo32), {}, L(TwoTo32 - 1)},
        {Instruction::AssignmentAddDoubleInteger, L(-1), L(TwoTo32), L(TwoTo32 - 1)},
        {Instruction::AssignmentSubtractDoubleInteger, L(Min), L(1), L(Max)},
        {Instruction::AssignmentMultiplyDoubleInteger, L(-3), L(TwoTo32), L(-3 * TwoTo32)},
        {Instruction::AssignmentDivideDoubleInteger, L(-9), L(2), L(-4)},
        {Instruction::AssignmentDivideDoubleInteger, L(9), L(0), L(0), DivideByZero},
        {Instruction::AssignmentModuloDoubleInteger, L(9), L(-4), L(1)},
        {Instruction::AssignmentModuloDoubleInteger, L(9), L(0), L(0), ModuloByZero},
        {Instruction::AssignmentPowDoubleInteger, L(-2), L(63), L(Min)},
    });
}

// The count is reduced to its low byte first: 256 becomes 0 and leaves 1 unchanged, 2^32 + 1
// becomes 1 and gives 2, and -1 becomes 255. Counts from 64 to 255 then push out every bit, a case
// that the C++ shift operators leave undefined for a 64-bit value.
TEST_F(DoubleInstructionTest, DoubleIntegerShiftsTakeTheLowByteOfTheCountAndShiftEveryBitOutFrom64) {
    // Right shifts copy the sign bit, so -8 shifted by 64 ends at -1, while 8 shifted by 100 ends
    // at 0. Min shifted by 32 gives -2^31.
    RunCases({
        {Instruction::BitshiftLeftDoubleInteger, L(1), L(63), L(Min)},
        {Instruction::BitshiftLeftDoubleInteger, L(1), L(64), L(0)},
        {Instruction::BitshiftLeftDoubleInteger, L(1), L(256), L(1)},
        {Instruction::BitshiftLeftDoubleInteger, L(1), L(-1), L(0)},
        {Instruction::BitshiftLeftDoubleInteger, L(1), L(TwoTo32 + 1), L(2)},
        {Instruction::BitshiftLeftDoubleInteger, L(3), L(31), L(3 * (TwoTo32 / 2))},
        {Instruction::BitshiftRightDoubleInteger, L(-8), L(1), L(-4)},
        {Instruction::BitshiftRightDoubleInteger, L(-8), L(64), L(-1)},
        {Instruction::BitshiftRightDoubleInteger, L(-1), L(70), L(-1)},
        {Instruction::BitshiftRightDoubleInteger, L(8), L(100), L(0)},
        {Instruction::BitshiftRightDoubleInteger, L(TwoTo32), L(33), L(0)},
        {Instruction::BitshiftRightDoubleInteger, L(Min), L(32), L(-TwoTo32 / 2)},
        {Instruction::BitwiseNotDoubleInteger, L(0), {}, L(-1)},
        {Instruction::BitwiseOrDoubleInteger, L(TwoTo32), L(1), L(TwoTo32 + 1)},
        {Instruction::BitwiseXorDoubleInteger, L(-1), L(TwoTo32), L(~TwoTo32)},
        {Instruction::BitwiseAndDoubleInteger, L(TwoTo32 + 5), L(TwoTo32 + 3), L(TwoTo32 + 1)},
        {Instruction::AssignmentBitshiftLeftDoubleInteger, L(1), L(40), L(int64_t{1} << 40)},
        {Instruction::AssignmentBitshiftRightDoubleInteger, L(-64), L(255), L(-1)},
        {Instruction::AssignmentBitwiseOrDoubleInteger, L(8), L(1), L(9)},
        {Instruction::AssignmentBitwiseXorDoubleInteger, L(9), L(1), L(8)},
        {Instruction::AssignmentBitwiseAndDoubleInteger, L(9), L(3), L(1)},
    });
}

// 2^32 + 1 and 1 share their low halves and must differ, and Max <= Min would be true if the bits
// were compared as unsigned.
TEST_F(DoubleInstructionTest, DoubleIntegerTestsCompareAll64BitsSigned) {
    RunCases({
        {Instruction::TestLessThanDoubleInteger, L(-1), L(0), B(true)},
        {Instruction::TestGreaterThanDoubleInteger, L(TwoTo32), L(TwoTo32 - 1), B(true)},
        {Instruction::TestLessThanOrEqualToDoubleInteger, L(Max), L(Min), B(false)},
        {Instruction::TestGreaterThanOrEqualToDoubleInteger, L(TwoTo32), L(TwoTo32), B(true)},
        {Instruction::TestEqualityDoubleInteger, L(TwoTo32 + 1), L(1), B(false)},
        {Instruction::TestInequalityDoubleInteger, L(TwoTo32), L(0), B(true)},
        {Instruction::TestEqualityDoubleInteger, L(Min), L(Min), B(true)},
    });
}

// 2^24 + 1 needs more bits than a float has, so 16777217 shows double arithmetic; at 2^53 a double
// runs out too, and the increment rounds back to 9007199254740992.
TEST_F(DoubleInstructionTest, DoubleRealsComputeInDoublePrecision) {
    // A divisor of 0.0 or -0.0 raises, but NaN is not equal to zero and passes through to a NaN
    // result. Raising 0.0 to the power -1.0 gives Infinity without an exception. NaN makes the
    // comparisons false except inequality, and a remainder keeps the sign of the dividend, as in
    // -5.5 and 2.0 giving -1.5.
    RunCases({
        {Instruction::AddDoubleReal, D(0.1), D(0.2), D(0.30000000000000004)},
        {Instruction::AddDoubleReal, D(16777216.0), D(1.0), D(16777217.0)},
        {Instruction::SubtractDoubleReal, D(Infinity), D(Infinity), D(NaN)},
        {Instruction::MultiplyDoubleReal, D(1e308), D(10.0), D(Infinity)},
        {Instruction::DivideDoubleReal, D(1.0), D(3.0), D(1.0 / 3.0)},
        {Instruction::DivideDoubleReal, D(1.0), D(0.0), D(0.0), DivideByZero},
        {Instruction::DivideDoubleReal, D(1.0), D(-0.0), D(0.0), DivideByZero},
        {Instruction::DivideDoubleReal, D(0.0), D(NaN), D(NaN)},
        {Instruction::ModuloDoubleReal, D(5.5), D(-2.0), D(1.5)},
        {Instruction::ModuloDoubleReal, D(-5.5), D(2.0), D(-1.5)},
        {Instruction::ModuloDoubleReal, D(5.5), D(0.0), D(0.0), ModuloByZero},
        {Instruction::PowDoubleReal, D(2.0), D(0.5), D(1.4142135623730951)},
        {Instruction::PowDoubleReal, D(0.0), D(-1.0), D(Infinity)},
        {Instruction::NegateDoubleReal, D(0.0), {}, D(-0.0)},
        {Instruction::IncrementDoubleReal, D(9007199254740992.0), {}, D(9007199254740992.0)},
        {Instruction::IncrementDoubleReal, D(16777216.0), {}, D(16777217.0)},
        {Instruction::DecrementDoubleReal, D(0.5), {}, D(-0.5)},
        {Instruction::AssignmentAddDoubleReal, D(16777216.0), D(0.5), D(16777216.5)},
        {Instruction::AssignmentSubtractDoubleReal, D(1.0), D(1.0), D(0.0)},
        {Instruction::AssignmentMultiplyDoubleReal, D(-2.0), D(0.0), D(-0.0)},
        {Instruction::AssignmentDivideDoubleReal, D(3.0), D(-2.0), D(-1.5)},
        {Instruction::AssignmentDivideDoubleReal, D(3.0), D(-0.0), D(0.0), DivideByZero},
        {Instruction::AssignmentModuloDoubleReal, D(7.0), D(2.5), D(2.0)},
        {Instruction::AssignmentModuloDoubleReal, D(7.0), D(0.0), D(0.0), ModuloByZero},
        {Instruction::AssignmentPowDoubleReal, D(10.0), D(-2.0), D(0.01)},
        {Instruction::TestEqualityDoubleReal, D(0.30000000000000004), D(0.3), B(false)},
        {Instruction::TestEqualityDoubleReal, D(NaN), D(NaN), B(false)},
        {Instruction::TestInequalityDoubleReal, D(NaN), D(NaN), B(true)},
        {Instruction::TestEqualityDoubleReal, D(0.0), D(-0.0), B(true)},
        {Instruction::TestLessThanDoubleReal, D(NaN), D(1.0), B(false)},
        {Instruction::TestLessThanOrEqualToDoubleReal, D(1.0), D(1.0), B(true)},
        {Instruction::TestGreaterThanDoubleReal, D(1.0 + 1e-15), D(1.0), B(true)},
        {Instruction::TestGreaterThanOrEqualToDoubleReal, D(NaN), D(NaN), B(false)},
    });
}

}  // namespace
}  // namespace Mivra
