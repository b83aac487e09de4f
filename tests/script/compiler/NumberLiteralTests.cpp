#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "script/compiler/NumberLiteral.hpp"

// A number literal means its value in the type its token gives it, or it has a fault: at the
// limits of each of the four types, with exponents, and negated where the lowest value is meant.

namespace Mivra {
namespace {

using F = LiteralFault;

struct LiteralCase {
    TokenId kind;
    const char* text;
    bool negated;
    LiteralFault fault;
};

constexpr TokenId I = TokenId::IntegerLiteral;
constexpr TokenId DI = TokenId::DoubleIntegerLiteral;
constexpr TokenId R = TokenId::RealLiteral;
constexpr TokenId DR = TokenId::DoubleRealLiteral;

TEST(NumberLiteralTest, EachLiteralMeansAValueOfItsTypeOrHasAFault) {
    const LiteralCase cases[] = {
        // Integer: the largest, the lowest only negated, and beyond both.
        {I, "0", false, F::None},
        {I, "000000000000000000000000000000002147483647", false, F::None},
        {I, "2147483647", false, F::None},
        {I, "2147483648", false, F::OutOfRange},
        {I, "2147483648", true, F::None},
        {I, "2147483649", true, F::OutOfRange},
        {I, "4294967296", false, F::OutOfRange},
        {I, "4294967297", true, F::OutOfRange},
        {I, "99999999999999999999999999999", false, F::OutOfRange},
        // Integer with an exponent: whole values only, at the same limits.
        {I, "1e5", false, F::None},
        {I, "1e+5", false, F::None},
        {I, "2e9", false, F::None},
        {I, "3e9", false, F::OutOfRange},
        {I, "1e10", false, F::OutOfRange},
        {I, "21474836480e-1", false, F::OutOfRange},
        {I, "21474836480e-1", true, F::None},
        {I, "1200e-2", false, F::None},
        {I, "1230e-2", false, F::NotWhole},
        {I, "1e-3", false, F::NotWhole},
        {I, "0e99999", false, F::None},
        {I, "0e-99999", false, F::None},
        {I, "1e99999", false, F::OutOfRange},
        {I, "1e-99999", false, F::NotWhole},
        {I, "1e99999999999999999999999999", false, F::OutOfRange},
        {I, "1ee5", false, F::Malformed},
        {I, "1e5e5", false, F::Malformed},
        // DoubleInteger.
        {DI, "9223372036854775807d", false, F::None},
        {DI, "9223372036854775808d", false, F::OutOfRange},
        {DI, "9223372036854775808d", true, F::None},
        {DI, "9223372036854775809d", true, F::OutOfRange},
        {DI, "18446744073709551615d", false, F::OutOfRange},
        {DI, "18446744073709551616d", false, F::OutOfRange},
        {DI, "99999999999999999999999999999d", false, F::OutOfRange},
        {DI, "1e18d", false, F::None},
        {DI, "1e19d", false, F::OutOfRange},
        {DI, "1e-1d", false, F::NotWhole},
        {DI, "1ed", false, F::Malformed},
        // Real: rounded to single precision, but neither to an infinity nor, from a value that
        // is not 0, to 0.
        {R, "0.0", false, F::None},
        {R, "0.0e-99999", false, F::None},
        {R, "1.5e2", false, F::None},
        {R, "1.e5", false, F::None},
        {R, "3.4028234e38", false, F::None},
        {R, "3.4028236e38", false, F::OutOfRange},
        {R, "1.0e39", false, F::OutOfRange},
        {R, "1.0e99999", false, F::OutOfRange},
        {R, "1.0e-45", false, F::None},
        {R, "1.0e-46", false, F::OutOfRange},
        {R, "1e5.5", false, F::Malformed},
        // DoubleReal.
        {DR, "0.1d", false, F::None},
        {DR, "1.0e308d", false, F::None},
        {DR, "1.0e309d", false, F::OutOfRange},
        {DR, "1.0e-323d", false, F::None},
        {DR, "1.0e-400d", false, F::OutOfRange},
        {DR, "1.5ed", false, F::Malformed},
        {DR, "1.5e+d", false, F::Malformed},
    };
    for (const LiteralCase& c : cases)
        EXPECT_EQ(FindLiteralFault(c.kind, c.text, c.negated), c.fault) << c.text << (c.negated ? " negated" : "");
}

TEST(NumberLiteralTest, WholeLiteralsReadTheirExactValues) {
    EXPECT_EQ(IntegerLiteralValue("2147483647"), 2147483647);
    EXPECT_EQ(IntegerLiteralValue("1e5"), 100000);
    EXPECT_EQ(IntegerLiteralValue("1200e-2"), 12);
    EXPECT_EQ(IntegerLiteralValue("0e99999"), 0);
    // The magnitude of the lowest value, which a minus leaves as it is.
    EXPECT_EQ(IntegerLiteralValue("2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(DoubleIntegerLiteralValue("9223372036854775807d"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(DoubleIntegerLiteralValue("9223372036854775808d"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(DoubleIntegerLiteralValue("1e18d"), 1000000000000000000);
}

}  // namespace
}  // namespace Mivra
