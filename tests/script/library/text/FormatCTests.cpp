/*
 * Checks the script String member FormatC, a printf-style formatter whose arguments carry their
 * types at run time. Format passes the format string and the boxed values to the static member and
 * gets back one text: the result in single quotes with unusual bytes escaped, or a message
 * starting with "error: ". Check compares whole tables of such texts. The tests go from ordinary
 * specifiers through stars, characters, conversions from real to integer and pointers to the
 * messages for misuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "../CoreCall.hpp"
#include "../MemberCalls.hpp"
#include "script/library/values/VectorTypes.hpp"

namespace Mivra {
namespace {

using namespace MemberTesting;

class FormatCTest : public testing::Test, public MemberCalls {
protected:
    // Takes a std::string and not a C string, so that a format may contain zero bytes. The format
    // is the first argument and the values follow in order.
    std::string Format(const std::string& format, const std::vector<Any>& values) {
        std::vector<Argument> arguments{format};
        for (const Any& value : values) arguments.push_back(value);
        return Static(TypeId<Vorn::String>(), "FormatC", arguments);
    }

    // Needs the fixture's state to make a script string, unlike the static helpers below, which
    // box a plain value with its type.
    Any Text(const std::string& text) { return StringAny(MakeString(text), state); }

    // The type stored with the value decides which specifiers accept it, so Int(2) and Long(2) can
    // behave differently for the same number.
    static Any Int(int32_t value) { return AnyOf(value, TypeId<int32_t>()); }
    static Any Long(int64_t value) { return AnyOf(value, TypeId<int64_t>()); }
    static Any Real(float value) { return AnyOf(value, TypeId<float>()); }
    static Any Double(double value) { return AnyOf(value, TypeId<double>()); }
    static Any Bool(bool value) { return AnyOf(value, TypeId<bool>()); }

    struct Case {
        const char* format;
        std::vector<Any> values;
        const char* expected;
    };

    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.values), c.expected) << c.format;
    }
};

TEST_F(FormatCTest, SpecifiersFormatTheirValuesAsTheCLibraryDoes) {
    // Integers are widened to 64 bits with their sign, so %x of -1 prints sixteen f digits. Here
    // %% uses up an argument without printing it, which is why "%d%%" comes with a spare Int(0)
    // and "100%% of %s" has one ahead of its text.
    Check({
        {"%d", {Int(5)}, "'5'"},
        {"%05d", {Int(42)}, "'00042'"},
        {"%-5d|", {Int(42)}, "'42   |'"},
        {"%0-5d|", {Int(42)}, "'42   |'"},
        {"%+d % d", {Int(5), Int(5)}, "'+5  5'"},
        {"x=%5.2f", {Real(3.5f)}, "'x= 3.50'"},
        {"%i", {Long(int64_t{1} << 40)}, "'1099511627776'"},
        {"%x %X %#x %o", {Int(255), Int(255), Int(255), Int(8)}, "'ff FF 0xff 10'"},
        {"%x", {Int(-1)}, "'ffffffffffffffff'"},
        {"%u", {Int(-1)}, "'18446744073709551615'"},
        {"%d", {Real(2.7f)}, "'2'"},
        {"%d", {Double(-2.7)}, "'-2'"},
        {"%f", {Int(3)}, "'3.000000'"},
        {"%e|%g|%G|%a", {Double(12345.678), Double(0.0001), Double(1e-10), Double(1.0)},
         "'1.234568e+04|0.0001|1E-10|0x1p+0'"},
        {"%s and %s", {Bool(true), Int(5)}, "'true and 5'"},
        {"[%5s][%-3s]", {Text("ab"), Text("c")}, "'[   ab][c  ]'"},
        {"%s", {AnyOf(Real3{1, 2, 3}, TypeId<Real3>())}, "'(1, 2, 3)'"},
        {"%s", {Any()}, "'<empty>'"},
        {"%d%%", {Int(5), Int(0)}, "'5%'"},
        {"100%% of %s", {Int(0), Text("it")}, "'100% of it'"},
        {"%s", {Text("a\xC3\xA9")}, "'a\\xC3\\xA9'"},
    });
    // The length 5 is given explicitly because a conversion from the bare literal would stop at
    // the zero byte.
    EXPECT_EQ(Format(std::string("a\0b%d", 5), {Int(1)}), "'a\\x00b1'") << "zero bytes of the format are kept";
}

TEST_F(FormatCTest, StarsTakeWidthAndPrecisionFromIntegers) {
    // Each star takes the next Integer, width before precision, ahead of the value itself. A
    // negative width means left alignment, so -3 gives '5  |', and a negative precision counts as
    // none, which restores the six default digits.
    Check({
        {"%.*f", {Int(2), Real(3.5f)}, "'3.50'"},
        {"%*d", {Int(5), Int(42)}, "'   42'"},
        {"%*.*f|", {Int(7), Int(1), Double(2.25)}, "'    2.2|'"},
        {"%*d|", {Int(-3), Int(5)}, "'5  |'"},
        {"%.*f", {Int(-1), Double(2.5)}, "'2.500000'"},
        {"%-*s|", {Int(4), Text("ab")}, "'ab  |'"},
    });
}

TEST_F(FormatCTest, CharactersAreTheCodesOfIntegersAndTheFirstByteOfOtherText) {
    // An integer is cut to its low byte: 0x141 gives 0x41, 'A', and -23 gives 0xE9. Code 0 adds
    // nothing to the result. Other values are turned into text first and give its first byte, so
    // 65.0 yields '6' and false yields 'f'.
    Check({
        {"%c", {Int(65)}, "'A'"},
        {"%c%c", {Long(104), Long(int64_t{1} << 40 | 105)}, "'hi'"},
        {"[%3c|%-3c]", {Int(66), Int(67)}, "'[  B|C  ]'"},
        {"%c", {Int(0x141)}, "'A'"},
        {"%c", {Int(-23)}, "'\\xE9'"},
        {"[%c]", {Int(0)}, "'[]'"},
        {"%c", {Text("xyz")}, "'x'"},
        {"%3c", {Text("A")}, "'  A'"},
        {"[%c]", {Text("")}, "'[]'"},
        {"%c", {Real(65.0f)}, "'6'"},
        {"%c%c", {Bool(false), AnyOf(Rune(0x41), TypeId<Rune>())}, "'fA'"},
    });
}

TEST_F(FormatCTest, RealsBecomeIntegersTowardZeroAndSaturate) {
    // A C++ cast of NaN or of a value out of range is undefined, so these inputs need fixed
    // answers: 0 for NaN, and the nearest 64-bit limit for the rest. The value -9.2e18 is still
    // inside the range and must come through unchanged.
    Check({
        {"%d", {Real(std::nanf(""))}, "'0'"},
        {"%d", {Real(1e30f)}, "'9223372036854775807'"},
        {"%d", {Double(-std::numeric_limits<double>::infinity())}, "'-9223372036854775808'"},
        {"%d", {Double(-9.2e18)}, "'-9200000000000000000'"},
    });
}

TEST_F(FormatCTest, PointersArePrintedForHandlesAndDelegatesOnly) {
    Handle range = Range("abc");
    std::string printed = Format("%p", {AnyOf(range, TypeId<StringRange>())});
    char expected[32];
    // The address differs from run to run, so the expected text is printed from the object behind
    // the handle, with the quotes already included.
    std::snprintf(expected, sizeof(expected), "'%p'", range.Dereference());
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(Format("%p", {AnyOf(Handle(), TypeId<StringRange>())}), "'(nil)'");
    EXPECT_EQ(Format("%p", {AnyOf(Delegate(), Core::GetInstance().DefaultDelegateType)}), "'(nil)'");
    EXPECT_EQ(Format("%p", {Int(5)}),
              "error: The format specifier '%p' requires a class, ref struct, or delegate type. Instead we got '5' of "
              "type 'Integer'");
}

TEST_F(FormatCTest, EveryMisuseRaisesItsMessage) {
    const char* tooFew = "error: There are more '%' format specifiers or '*' operators then there are arguments";
    const char* tooMany = "error: There are more arguments then there are '%' format specifiers or '*' operators";
    // The message for an unsupported specifier quotes the text up to the character that was
    // refused: %ld stops at 'l' and %1.2.3f at the second point. A star accepts an Integer alone,
    // so Long(2) is refused despite its small value. The width 2147483648 is one more than a
    // 32-bit int holds, and its message shows the specifier as passed on, with ll inserted.
    Check({
        {"%d%%", {Int(5)}, tooFew},
        {"%*d", {Int(5)}, tooFew},
        {"abc", {Int(1)}, tooMany},
        {"%d", {Int(1), Int(2)}, tooMany},
        {"%ld", {Int(5)}, "error: Invalid or unsupported format specifier: '%l'"},
        {"%.d", {Int(5)}, "error: Invalid or unsupported format specifier: '%.d'"},
        {"%1.2.3f", {Int(5)}, "error: Invalid or unsupported format specifier: '%1.2.'"},
        {"%**d", {Int(5)}, "error: Invalid or unsupported format specifier: '%**'"},
        {"%y", {Int(5)}, "error: Invalid or unsupported format specifier: '%y'"},
        {"50%", {Int(1)}, "error: Invalid or unsupported format specifier: '%'"},
        {"%-", {Int(1)}, "error: Invalid or unsupported format specifier: '%-'"},
        {"%d", {Text("abc")},
         "error: The format specifier '%d' requires an integral or real type, instead we got 'abc' of type 'String'"},
        {"%f", {Bool(true)},
         "error: The format specifier '%f' requires an integral or real type, instead we got 'true' of type 'Boolean'"},
        {"%d", {Any()},
         "error: The format specifier '%d' requires an integral or real type, instead we got '<empty>' of type "
         "'<empty>'"},
        {"%*d", {Real(1.5f), Int(2)},
         "error: When using * for width an Integer must be provided before the argument, instead we found '1.5' of "
         "type 'Real' for the '%*d' format specifier"},
        {"%.*f", {Long(2), Real(1.5f)},
         "error: When using * for precision an Integer must be provided before the argument, instead we found '2' of "
         "type 'DoubleInteger' for the '%.*f' format specifier"},
        {"%2147483648d", {Int(1)},
         "error: The format specifier '%2147483648lld' was invalid. The argument was '1' of type 'Integer'"},
        {"%*s", {Int(2147483647), Text("x")},
         "error: The format specifier '%*s' was invalid. The argument was 'x' of type 'String'"},
    });
    // Called directly because Format cannot express a null format string.
    EXPECT_EQ(Static(TypeId<Vorn::String>(), "FormatC", {Null{}, Int(1)}),
              "error: Attempted to access a member of a null handle");
}

}  // namespace
}  // namespace Mivra
