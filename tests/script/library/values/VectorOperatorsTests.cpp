/*
 * Applies chains of compound operators to integer and float vectors and compares only the end
 * values, so a wrong step anywhere in a chain shows in the result.
 */
#include <gtest/gtest.h>

#include <limits>

#include "script/library/values/VectorOperators.hpp"

namespace Mivra {
namespace {

// The binary operators are run by the executor's vector families; the compound forms are
// the same operators applied in place.
TEST(VectorOperatorsTest, CompoundFormsChangeTheLeftVectorByTheirOperator) {
    // Overflow wraps and division cuts towards zero. Y runs 2, 3, 3, 9, -4, -8, 2. Z goes from the
    // maximum to the minimum when 1 is added, and doubling that gives 0.
    Integer3 cell{1, 2, std::numeric_limits<int32_t>::max()};
    cell += Integer3{1, 1, 1};
    cell -= Integer3{2, 0, 0};
    cell *= Integer3{3, 3, 1};
    cell /= Integer3{2, -2, 1};
    cell *= 2;
    cell /= -4;
    EXPECT_TRUE(cell == (Integer3{0, 2, 0})) << cell.X << " " << cell.Y << " " << cell.Z;

    // Shift counts are taken modulo 32, so 33 shifts by 1 and 34 by 2. X runs 6, 2, 10, 11, 22, 11
    // and Y runs -16, -16, -15, -16, -32, -8, the right shift keeping the sign.
    Integer2 bits{6, -16};
    bits &= Integer2{3, -1};
    bits |= Integer2{8, 1};
    bits ^= Integer2{1, 1};
    bits <<= Integer2{33, 1};
    bits >>= Integer2{1, 34};
    EXPECT_TRUE(bits == (Integer2{11, -8})) << bits.X << " " << bits.Y;

    Real2 position{3.0f, 6.0f};
    position /= 15.0f;
    EXPECT_EQ(position.X, 3.0f * (1.0f / 15.0f)) << "a scalar divides by its reciprocal";
    position = Real2{1.0f, 4.0f};
    position *= Real2{2.0f, 0.5f};
    position -= Real2{2.0f, 2.0f};
    EXPECT_TRUE(position == (Real2{5e-9f, 0.0f})) << "equal within the tolerance near zero";
    EXPECT_TRUE(position != (Real2{2e-8f, 0.0f}));
}

}  // namespace
}  // namespace Mivra
