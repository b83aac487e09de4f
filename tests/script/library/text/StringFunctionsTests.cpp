/*
 * Calls the members of the script String type by name and compares each result, rendered as text,
 * with a literal. Most tests hand a table of cases to Check, which runs them through OnString;
 * static members go through Static instead. A range result is rendered with its offset, as in 'bc'
 * at 1, and a raised script error as "error: " and its message, so one string comparison covers
 * values, positions and failures. The last test reads the bound functions themselves rather than
 * calling them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CoreCall.hpp"
#include "../MemberCalls.hpp"
#include "script/types/Property.hpp"

namespace Mivra {
namespace {

using namespace MemberTesting;
using Vorn::String;

// One call of a String member on a text, and what it gives.
struct Case {
    // A std::string rather than a pointer, so that a text can carry a zero byte in its middle.
    std::string text;
    const char* member;
    std::vector<Argument> arguments;
    // The rendered result; strings include their quotes and escapes.
    const char* expected;
};

class StringFunctionsTest : public testing::Test, public MemberCalls {
protected:
    // A failed case does not stop the rest, and the message names the member and the quoted text
    // because all cases share one line.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(OnString(c.text, c.member, c.arguments), c.expected)
                << c.member << " on " << Quoted(c.text.data(), c.text.size());
    }
};

// Order is by unsigned byte, so \xC3 (195) sorts after 'e' (101), and comparing stops at a zero
// byte, which makes a\0b equal to a\0c. An empty search text is not contained, yet it is a prefix
// and suffix of every text tried here. A failed FindFirstOf answers an empty range outside the
// text, a failed FindLastOf an empty one at the end. With equal delimiters one occurrence serves
// as both: in x|y|z the inclusive range is the '|' at 1 and the exclusive one is empty at 2.
TEST_F(StringFunctionsTest, SearchingAndComparingCountBytes) {
    Check({
        {"hello", "Contains", {"ll"}, "true"},
        {"hello", "Contains", {"lo!"}, "false"},
        {"hello", "Contains", {""}, "false"},
        {"abc", "CompareTo", {"abd"}, "-1"},
        {"ab", "CompareTo", {"abc"}, "-1"},
        {"abc", "CompareTo", {"ab"}, "1"},
        {"\xC3\xA9", "CompareTo", {"e"}, "1"},
        {"", "CompareTo", {""}, "0"},
        {std::string("a\0b", 3), "CompareTo", {std::string("a\0c", 3)}, "0"},
        {"hello", "StartsWith", {"he"}, "true"},
        {"hello", "StartsWith", {""}, "true"},
        {"he", "StartsWith", {"hello"}, "false"},
        {"hello", "EndsWith", {"llo"}, "true"},
        {"hello", "EndsWith", {""}, "true"},
        {"hello", "EndsWith", {"hel"}, "false"},
        {"abcabc", "FindFirstOf", {"bc"}, "'bc' at 1"},
        {"abcabc", "FindLastOf", {"bc"}, "'bc' at 4"},
        {"abc", "FindFirstOf", {"z"}, "'' at static"},
        {"abc", "FindLastOf", {"z"}, "'' at 3"},
        {"abc", "FindFirstOf", {"abcd"}, "'' at static"},
        {"a[b]c", "FindRangeInclusive", {"[", "]"}, "'[b]' at 1"},
        {"a[b]c", "FindRangeExclusive", {"[", "]"}, "'b' at 2"},
        {"x|y|z", "FindRangeInclusive", {"|", "|"}, "'|' at 1"},
        {"x|y|z", "FindRangeExclusive", {"|", "|"}, "'' at 2"},
        {"a[b", "FindRangeInclusive", {"[", "]"}, "'' at 3"},
        {"ab]", "FindRangeExclusive", {"[", "]"}, "'' at 3"},
    });
    EXPECT_EQ(Static(TypeId<String>(), "Compare", {"abc", "abd"}), "-1");
    EXPECT_EQ(Static(TypeId<String>(), "Compare", {"", ""}), "0");
    EXPECT_EQ(Static(TypeId<String>(), "Compare", {"b", "abc"}), "1");
    // Ranges have a static Compare of their own; as with strings, a text sorts after its own
    // prefix.
    EXPECT_EQ(Static(TypeId<StringRange>(), "Compare", {"ab", "abc"}), "-1");
}

// Get answers a signed byte, so \xC3 gives 195 - 256 = -61. A substring may start at the end if
// its length is 0, but a rune iterator may not: index 3 of "abc" is refused, and so is index 0 of
// an empty text. The cases with 2147483647 have a start plus length beyond the int32_t range; a
// sum that wrapped to a negative number would pass a plain comparison with the size. Rune index 1
// lands on byte 1, inside the two-byte first character, so rune indexes count bytes too.
TEST_F(StringFunctionsTest, IndexesAndLengthsAreCheckedWithoutReadingOutsideTheText) {
    Check({
        {"abc", "Get", {0}, "97"},
        {"\xC3\xA9", "Get", {0}, "-61"},
        {"abc", "Get", {3}, "error: String index was out of bounds"},
        {"abc", "Get", {-1}, "error: String index was out of bounds"},
        {"abc", "SubStringBytes", {1, 2}, "'bc' at 1"},
        {"abc", "SubStringBytes", {3, 0}, "'' at 3"},
        {"abc", "SubStringBytes", {1, -1}, "error: A negative substring length is not supported"},
        {"abc", "SubStringBytes", {2, 2}, "error: String index was out of bounds"},
        {"abc", "SubStringBytes", {-1, 1}, "error: String index was out of bounds"},
        {"abc", "SubStringBytes", {1, 2147483647}, "error: String index was out of bounds"},
        {"abc", "SubString", {1, 2}, "'bc'"},
        {"abc", "SubString", {0, 0}, "''"},
        {"abc", "SubString", {2, 5}, "error: String index was out of bounds"},
        {"abc", "SubString", {2147483647, 2147483647}, "error: String index was out of bounds"},
        {"abc", "SubString", {0, -2}, "error: A negative substring length is not supported"},
        {"abc", "RuneIteratorFromByteIndex", {2}, "iterator at 2 of 3"},
        {"abc", "RuneIteratorFromByteIndex", {3}, "error: Byte index is greater than the size of the range"},
        {"abc", "RuneIteratorFromByteIndex", {-1}, "error: A negative byte index is not supported"},
        {"", "RuneIteratorFromByteIndex", {0}, "error: Byte index is greater than the size of the range"},
        {"\xC3\xA9x", "RuneIteratorFromRuneIndex", {1}, "iterator at 1 of 3"},
        {"abc", "[GetAll]", {}, "'abc' at 0"},
        {"\xC3\xA9", "[GetByteCount]", {}, "2"},
    });
}

TEST_F(StringFunctionsTest, CaseMappingChangesOnlyAsciiLetters) {
    std::string every;
    // Starts at 1, which leaves the zero byte out of the text.
    for (int byte = 1; byte < 256; ++byte) every += static_cast<char>(byte);
    std::string upper = every;
    std::string lower = every;
    // Bytes from 128 up are negative where char is signed and above 'z' where it is not, so either
    // way these comparisons leave them alone.
    for (char& byte : upper)
        if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 32);
    for (char& byte : lower)
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte + 32);
    EXPECT_EQ(OnString(every, "ToUpper"), Quoted(upper.data(), upper.size()));
    EXPECT_EQ(OnString(every, "ToLower"), Quoted(lower.data(), lower.size()));
    EXPECT_EQ(OnString("", "ToUpper"), "''");
}

// In "aaa" the match for "aa" takes bytes 0 and 1, and the remaining 'a' is too short to match,
// giving "ba". Replacing "." with ".." ends because inserted dots are not searched again. An empty
// old value matches nowhere and leaves the text unchanged.
TEST_F(StringFunctionsTest, ReplaceTakesMatchesLeftToRightWithoutSearchingReplacedText) {
    Check({
        {"aaa", "Replace", {"aa", "b"}, "'ba'"},
        {"a.b.c", "Replace", {".", ".."}, "'a..b..c'"},
        {"abc", "Replace", {"", "x"}, "'abc'"},
        {"", "Replace", {"a", "b"}, "''"},
        {"abc", "Replace", {"abcd", "x"}, "'abc'"},
        {"abab", "Replace", {"ab", ""}, "''"},
    });
    std::string longText(1500, 'x');
    std::string expected(3000, 'y');
    EXPECT_EQ(OnString(longText, "Replace", {"x", "yy"}), Quoted(expected.data(), expected.size()))
        << "the result spans several builder pages";
}

// The first text has three leading blanks (space, tab, space), so the trimmed range begins at 3.
// When everything is blank, Trim and TrimStart move the begin up to the end, offset 2, while
// TrimEnd moves the end down to 0. The byte \xA0 does not count as blank.
TEST_F(StringFunctionsTest, TrimmingLeavesEmptyRangesAtTheDocumentedEnds) {
    Check({
        {" \t ab c\r\n", "Trim", {}, "'ab c' at 3"},
        {" \t ab c\r\n", "TrimStart", {}, "'ab c\\x0D\\x0A' at 3"},
        {" \t ab c\r\n", "TrimEnd", {}, "' \\x09 ab c' at 0"},
        {"  ", "Trim", {}, "'' at 2"},
        {"  ", "TrimStart", {}, "'' at 2"},
        {"  ", "TrimEnd", {}, "'' at 0"},
        {"\xA0x\xA0", "Trim", {}, "'\\xA0x\\xA0' at 0"},
    });
}

// Join puts the separator between empty values as well, so two empty texts give ",". Null values,
// separators and ranges raise an error here, whereas the two IsNullOr tests accept null and answer
// true.
TEST_F(StringFunctionsTest, JoiningConcatenatingAndNullTests) {
    BoundType* text = TypeId<String>();
    EXPECT_EQ(Static(text, "Join", {",", "", ""}), "','");
    EXPECT_EQ(Static(text, "Join", {"", "a", "b", "c"}), "'abc'");
    EXPECT_EQ(Static(text, "Join", {", ", "a", "b", "c", "d"}), "'a, b, c, d'");
    EXPECT_EQ(Static(text, "Join", {",", "a", Null{}}), "error: Attempted to access a member of a null handle");
    EXPECT_EQ(Static(text, "Join", {Null{}, "a", "b"}), "error: Attempted to access a member of a null handle");
    EXPECT_EQ(Static(text, "Concatenate", {"ab", "cd"}), "'abcd'");
    EXPECT_EQ(Static(text, "Concatenate", {std::string("a\0", 2), "b"}), "'a\\x00b'") << "zero bytes are kept";
    EXPECT_EQ(Static(text, "Concatenate", {Null{}, "cd"}), "error: Attempted to access a member of a null handle");
    EXPECT_EQ(Static(text, "Concatenate", {Range("ab"), Range("cd")}), "'abcd'");
    EXPECT_EQ(Static(text, "Concatenate", {Range("ab"), Null{}}), "error: Attempted to access a member of a null handle");
    // FromChar keeps the low byte of its number: 321 - 256 = 65 is 'A', and -61 is \xC3. Zero
    // gives a string of one zero byte, not an empty one.
    EXPECT_EQ(Static(text, "FromChar", {321}), "'A'");
    EXPECT_EQ(Static(text, "FromChar", {0}), "'\\x00'");
    EXPECT_EQ(Static(text, "FromChar", {-61}), "'\\xC3'");
    for (const char* member : {"IsNullOrEmpty", "IsNullOrWhitespace"}) {
        EXPECT_EQ(Static(text, member, {Null{}}), "true") << member;
        EXPECT_EQ(Static(text, member, {""}), "true") << member;
        EXPECT_EQ(Static(text, member, {"x"}), "false") << member;
    }
    // A single space is what tells the two members apart.
    EXPECT_EQ(Static(text, "IsNullOrEmpty", {" "}), "false");
    EXPECT_EQ(Static(text, "IsNullOrWhitespace", {"\t\n \v\f\r"}), "true");
    EXPECT_EQ(Static(text, "IsNullOrWhitespace", {"\xA0"}), "false");
}

// Each answer is the one an empty text gives for the same member: not contained, a prefix, sorting
// before "abc", nothing to replace, and a last match at the end.
TEST_F(StringFunctionsTest, NullRangeArgumentsReadAsEmpty) {
    Check({
        {"abc", "Contains", {Null{}}, "false"},
        {"abc", "StartsWith", {Null{}}, "true"},
        {"abc", "CompareTo", {Null{}}, "1"},
        {"abc", "Replace", {Null{}, Null{}}, "'abc'"},
        {"abc", "FindLastOf", {Null{}}, "'' at 3"},
    });
}

// The range sets where reading starts, not where it stops: the range 0 to 2 of "123" covers "12"
// and still parses as 123, while one starting at 3 finds no digits and gives 0. The integer form
// stops at the first character that is no digit, so 1e400 is 1 for it and inf for the float form.
// Integers beyond 32 bits stop at the nearest limit.
TEST_F(StringFunctionsTest, ParseReadsOnPastTheRangeEndAndSaturates) {
    String number("123");
    struct ParseCase {
        Argument range;
        const char* integer;
        const char* real;
    };
    const ParseCase cases[] = {
        {std::string(" 42abc"), "42", "42"},
        {std::string("1e400"), "1", "inf"},
        {std::string("abc"), "0", "0"},
        {std::string("-7.5e1x"), "-7", "-75"},
        {Range(number, 0, 2), "123", "123"},
        {Range(number, 3, 3), "0", "0"},
        {std::string("99999999999"), "2147483647", "1e+11"},
        {std::string("-99999999999"), "-2147483648", "-1e+11"},
        {Null{}, "0", "0"},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(Static(TypeId<int32_t>(), "Parse", {c.range}), c.integer);
        EXPECT_EQ(Static(TypeId<float>(), "Parse", {c.range}), c.real);
    }
}

TEST_F(StringFunctionsTest, MembersAreBoundWithTheirFormAndDescription) {
    BoundType* text = TypeId<String>();
    struct Binding {
        const char* name;
        uint32_t parameters;
        bool isStatic;
        // The names of the named parameters, joined by spaces. Unnamed ones are left out, so
        // Contains has one parameter and an empty text here.
        const char* names;
        const char* description;
    };
    const Binding bindings[] = {
        {"SubString", 2, false, "start length", ""},
        {"SubStringBytes", 2, false, "startByteIndex lengthInBytes",
         "Constructs a substring based upon a number of bytes. WARNING: strings are UTF8 so indexing by bytes could "
         "produce unexpected results on non-ascii strings."},
        {"Compare", 2, true, "left right",
         "Compares the two strings and returns an integer to denote their relative sort order."},
        {"Replace", 2, false, "oldValue newValue",
         "Returns a new string with all occurances of a substrings replaced with another substring."},
        {"Contains", 1, false, "", "Returns if the string contains the specified substring."},
        {"Join", 4, true, "separator value0 value1 value2", "Concatenates the given strings with the given separator string."},
        {"FormatC", 11, true, "format", ""},
    };
    for (const Binding& b : bindings) {
        const Function* function = FindOverload(text, b.name, b.parameters);
        // Asserted rather than expected, since the lines below dereference the function.
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->This == nullptr, b.isStatic) << b.name;
        std::string names;
        for (const auto& parameter : function->FunctionType->Parameters)
            if (parameter.Name.Size() != 0) names += (names.empty() ? "" : " ") + std::string(parameter.Name.Data());
        EXPECT_EQ(names, b.names) << b.name;
        EXPECT_EQ(std::string(function->Description.Data()), b.description) << b.name;
    }
    EXPECT_EQ(text->GetInstanceGetterSetter(String("All"))->Description, String("Converts the string into a string range."));
    uint32_t formatOverloads = 0;
    for (const Function* function : text->AllFunctions)
        if (function->Name == String("FormatC")) {
            // The overloads carry the numbers 1 to 10 in the order AllFunctions lists them; the
            // increment comes first, so the first one found must hold 1.
            EXPECT_EQ(function->UserData, ++formatOverloads);
        }
    EXPECT_EQ(formatOverloads, 10u);
}

}  // namespace
}  // namespace Mivra
