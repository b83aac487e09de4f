/*
 * Checks the integer opcodes for vectors of two, three and four components by handing tables of
 * cases to the fixture's RunCases. A row gives the opcode, the left and right operands, the
 * expected value and, where one is due, the exception. An empty right operand marks an instruction
 * with a single operand. The rows mix edge values with ordinary ones in one vector, so a component
 * that is computed from its neighbour's operands, or skipped, gives a visibly different result.
 */
#include <cstdint>
#include <limits>

#include "NumericInstructionFixture.hpp"

namespace Mivra {
namespace {

// The two ends of the range, where adding, negating or dividing by -1 leaves it and has to wrap.
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

using IntegerVectorInstructionTest = NumericInstructionTest;

// One zero among the divisors is enough to raise: 6 / 3 is fine, but 9 / 0 beside it makes the
// whole instruction fail. The zero stands in different positions across the rows, first in some
// and last in others.
TEST_F(IntegerVectorInstructionTest, EveryComponentComputesAsAnIntegerAndZeroDivisorsRaise) {
    // Scalar forms apply the single right value to each component: (1, -2, 65536) times 65536
    // gives 65536, -131072 and 2^32, which wraps to 0. Powers follow the same wrapping, so 2 to
    // the 31st is Min. An exponent of 0 gives 1, also for base 0, and a negative exponent gives 0
    // whatever the base, even for -1.
    RunCases({
        {Instruction::AddInteger4, I4(Max, 1, 2, 3), I4(1, 1, 1, -4), I4(Min, 2, 3, -1)},
        {Instruction::SubtractInteger2, I2(Min, 5), I2(1, 7), I2(Max, -2)},
        {Instruction::MultiplyInteger3, I3(65536, 3, -4), I3(65536, -2, -5), I3(0, -6, 20)},
        {Instruction::DivideInteger2, I2(7, -7), I2(2, 2), I2(3, -3)},
        {Instruction::DivideInteger3, I3(Min, 5, 9), I3(-1, -1, 4), I3(Min, -5, 2)},
        {Instruction::DivideInteger2, I2(6, 9), I2(3, 0), I2(0, 0), DivideByZero},
        {Instruction::ModuloInteger2, I2(-7, 7), I2(2, -2), I2(-1, 1)},
        {Instruction::ModuloInteger4, I4(Min, 7, 0, -9), I4(-1, 3, 5, 4), I4(0, 1, 0, -1)},
        {Instruction::ModuloInteger2, I2(6, 9), I2(0, 1), I2(0, 0), ModuloByZero},
        {Instruction::PowInteger2, I2(2, 3), I2(3, -1), I2(8, 0)},
        {Instruction::PowInteger4, I4(0, 2, -2, 3), I4(0, 31, 3, 40), I4(1, Min, -8, 689956897)},
        {Instruction::NegateInteger2, I2(Min, 5), {}, I2(Min, -5)},
        {Instruction::IncrementInteger2, I2(Max, 0), {}, I2(Min, 1)},
        {Instruction::DecrementInteger3, I3(Min, 0, 5), {}, I3(Max, -1, 4)},
        {Instruction::ScalarMultiplyInteger3, I3(1, -2, 65536), I(65536), I3(65536, -131072, 0)},
        {Instruction::ScalarDivideInteger2, I2(6, -7), I(2), I2(3, -3)},
        {Instruction::ScalarDivideInteger4, I4(Min, 4, -4, 0), I(-1), I4(Min, -4, 4, 0)},
        {Instruction::ScalarDivideInteger2, I2(6, -7), I(0), I2(0, 0), DivideByZero},
        {Instruction::ScalarModuloInteger3, I3(7, -7, Min), I(-1), I3(0, 0, 0)},
        {Instruction::ScalarModuloInteger2, I2(4, 9), I(0), I2(0, 0), ModuloByZero},
        {Instruction::ScalarPowInteger3, I3(2, 3, 4), I(0), I3(1, 1, 1)},
        {Instruction::ScalarPowInteger2, I2(2, -3), I(3), I2(8, -27)},
        {Instruction::AssignmentAddInteger3, I3(1, 2, Max), I3(10, 20, 1), I3(11, 22, Min)},
        {Instruction::AssignmentSubtractInteger4, I4(1, 2, 3, 4), I4(4, 3, 2, 1), I4(-3, -1, 1, 3)},
        {Instruction::AssignmentMultiplyInteger2, I2(3, -3), I2(3, 3), I2(9, -9)},
        {Instruction::AssignmentDivideInteger3, I3(9, -9, 1), I3(2, 2, 1), I3(4, -4, 1)},
        {Instruction::AssignmentDivideInteger4, I4(9, 9, 9, 9), I4(1, 1, 1, 0), I4(0, 0, 0, 0), DivideByZero},
        {Instruction::AssignmentModuloInteger2, I2(-9, 9), I2(4, 4), I2(-1, 1)},
        {Instruction::AssignmentModuloInteger3, I3(1, 2, 3), I3(0, 1, 1), I3(0, 0, 0), ModuloByZero},
        {Instruction::AssignmentPowInteger4, I4(2, 2, 2, 2), I4(0, 1, 2, -2), I4(1, 2, 4, 0)},
        {Instruction::AssignmentScalarMultiplyInteger4, I4(1, 2, 3, 4), I(-1), I4(-1, -2, -3, -4)},
        {Instruction::AssignmentScalarDivideInteger3, I3(5, 6, 7), I(0), I3(0, 0, 0), DivideByZero},
        {Instruction::AssignmentScalarDivideInteger2, I2(-9, 9), I(2), I2(-4, 4)},
        {Instruction::AssignmentScalarModuloInteger4, I4(5, -5, 6, 7), I(3), I4(2, -2, 0, 1)},
        {Instruction::AssignmentScalarModuloInteger2, I2(5, 6), I(0), I2(0, 0), ModuloByZero},
        {Instruction::AssignmentScalarPowInteger3, I3(2, -1, 0), I(-1), I3(0, 0, 0)},
    });
}

// Equality needs all components to match, so the single difference in (1, 2, 3) and (1, 2, 4)
// makes it false, and the same kind of difference makes inequality true. Ordering has no such
// combined answer and keeps one Boolean per component.
TEST_F(IntegerVectorInstructionTest, EqualityGivesOneBooleanAndOrderingOnePerComponent) {
    // Equal components tell the strict tests from the others: 5 against 5 is false for less-than
    // and true for less-than-or-equal. Min against Max would come out reversed if the components
    // were compared as unsigned numbers.
    RunCases({
        {Instruction::TestEqualityInteger2, I2(1, 2), I2(1, 2), B(true)},
        {Instruction::TestEqualityInteger3, I3(1, 2, 3), I3(1, 2, 4), B(false)},
        {Instruction::TestInequalityInteger2, I2(1, 2), I2(1, 3), B(true)},
        {Instruction::TestInequalityInteger4, I4(1, 2, 3, 4), I4(1, 2, 3, 4), B(false)},
        {Instruction::TestLessThanInteger2, I2(1, 5), I2(2, 5), B2(true, false)},
        {Instruction::TestLessThanInteger3, I3(1, 5, 3), I3(2, 5, 1), B3(true, false, false)},
        {Instruction::TestLessThanOrEqualToInteger4, I4(Min, 5, 3, 0), I4(Max, 5, 1, -1), B4(true, true, false, false)},
        {Instruction::TestGreaterThanInteger2, I2(Max, -1), I2(Min, 0), B2(true, false)},
        {Instruction::TestGreaterThanOrEqualToInteger3, I3(1, 2, 3), I3(2, 2, 2), B3(false, true, true)},
    });
}

TEST_F(IntegerVectorInstructionTest, BitwiseOperationsShiftEachComponentByItsOwnCountModulo32) {
    // A count is reduced to its low five bits: 32 leaves the value as it is, 33 shifts by 1 and -1
    // by 31. Shifting 3 left by 30 keeps just its two lowest bits, now the top two, which is Min |
    // (1 << 30). Right shifts copy the sign, so Min shifted by 63, that is by 31, ends as -1, and
    // -64 shifted by 36, that is by 4, as -4.
    RunCases({
        {Instruction::BitwiseNotInteger2, I2(0, -1), {}, I2(-1, 0)},
        {Instruction::BitshiftLeftInteger2, I2(1, 1), I2(1, 33), I2(2, 2)},
        {Instruction::BitshiftLeftInteger4, I4(1, 1, 1, 1), I4(0, 1, 32, 33), I4(1, 2, 1, 2)},
        {Instruction::BitshiftLeftInteger3, I3(1, 3, 1), I3(-1, 30, 31), I3(Min, Min | (1 << 30), Min)},
        {Instruction::BitshiftRightInteger2, I2(-8, 8), I2(1, 1), I2(-4, 4)},
        {Instruction::BitshiftRightInteger3, I3(-1, 5, Min), I3(31, 32, 63), I3(-1, 5, -1)},
        {Instruction::BitwiseOrInteger3, I3(12, 0, -1), I3(3, 0, 0), I3(15, 0, -1)},
        {Instruction::BitwiseXorInteger4, I4(12, 1, -1, 0), I4(10, 1, 0, -1), I4(6, 0, -1, -1)},
        {Instruction::BitwiseAndInteger2, I2(12, -1), I2(10, 7), I2(8, 7)},
        {Instruction::AssignmentBitshiftLeftInteger3, I3(1, 1, 1), I3(4, 31, 32), I3(16, Min, 1)},
        {Instruction::AssignmentBitshiftRightInteger4, I4(-64, 64, -1, 1), I4(36, 4, 1, 1), I4(-4, 4, -1, 0)},
        {Instruction::AssignmentBitwiseOrInteger2, I2(8, 0), I2(1, 0), I2(9, 0)},
        {Instruction::AssignmentBitwiseXorInteger3, I3(9, 9, 9), I3(1, 9, 0), I3(8, 0, 9)},
        {Instruction::AssignmentBitwiseAndInteger4, I4(9, 9, 9, 9), I4(3, 0, -1, 8), I4(1, 0, 9, 8)},
    });
}

}  // namespace
}  // namespace Mivra
