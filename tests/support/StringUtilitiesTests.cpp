/*
 * Checks the string helpers through tables and literals, passing text as begin and end pointers
 * with the end excluded. Prefix matching takes a caller-supplied byte comparison, first-letter
 * casing returns a new string, and number formatting fills a caller's buffer and returns the
 * length without the terminator, or 0 on refusal.
 */
#include "support/StringUtilities.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace Vorn {
namespace {

bool SameByte(char prefixByte, char textByte) { return prefixByte == textByte; }

TEST(StartsWithTest, ComparesThePrefixBytes) {
    const struct {
        const char* text;
        const char* prefix;
        bool expected;
    } cases[] = {
        {"GET / HTTP/1.1", "GET ", true}, {"abc", "", true},  {"", "", true},
        {"ab", "abc", false},             {"abd", "abc", false}, {"xbc", "abc", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsWith(c.text, c.text + std::strlen(c.text), c.prefix, c.prefix + std::strlen(c.prefix), SameByte),
                  c.expected)
            << c.text << " / " << c.prefix;
    }
}

TEST(StartsWithTest, TheComparisonGetsThePrefixByteFirst) {
    const char text[] = "aB";
    const char prefix[] = "Ab";
    // The subtraction makes argument order visible: 'A' (65) equals 'a' (97) - 32, but with the
    // arguments swapped 97 would be compared with 33 and the one-byte match below would fail.
    auto prefixUpperTextLower = [](char prefixByte, char textByte) { return prefixByte == textByte - 32; };
    EXPECT_FALSE(StartsWith(text, text + 2, prefix, prefix + 2, prefixUpperTextLower));
    EXPECT_TRUE(StartsWith(text, text + 1, prefix, prefix + 1, prefixUpperTextLower));
}

TEST(CaseFirstTest, ChangesOnlyTheFirstByte) {
    const char value[] = "value";
    const char upper[] = "VALUE";
    // Bytes above the ASCII range must pass through unchanged, even in first place.
    const char high[] = "\xE9t\xE9";
    EXPECT_STREQ(UpperCaseFirst(value, value + 5).Data(), "Value");
    EXPECT_STREQ(LowerCaseFirst(upper, upper + 5).Data(), "vALUE");
    EXPECT_STREQ(UpperCaseFirst(high, high + 3).Data(), high);
    EXPECT_EQ(UpperCaseFirst(value, value).Size(), 0u);
    EXPECT_EQ(LowerCaseFirst(nullptr, nullptr), String());
}

TEST(Integer64ToTextTest, WritesDecimalText) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-120, "-120"},
        {7, "7"},
        {1000000, "1000000"},
        {INT64_MAX, "9223372036854775807"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        char buffer[128];
        // The filler reveals stray writes: for "7" the length is 1, the terminator sits at index 1
        // and index 2 must still hold '#'.
        std::memset(buffer, '#', sizeof buffer);
        uint32_t length = Integer64ToText(buffer, sizeof buffer, c.value);
        EXPECT_EQ(length, std::strlen(c.text)) << c.text;
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[length + 1], '#') << c.text;
    }
}

// Twelve bytes is the least size accepted, even for "0". Longer text needs its length plus a
// terminator: INT64_MIN has 20 characters, so 20 bytes are refused and 21 suffice.
TEST(Integer64ToTextTest, RefusesBuffersTooSmallWithoutWriting) {
    const struct {
        uint32_t size;
        int64_t value;
        uint32_t expected;
    } cases[] = {
        {11, 0, 0},
        {12, 0, 1},
        {12, -1234567890, 11},
        {12, 12345678901, 11},
        {12, 123456789012, 0},
        {20, INT64_MAX, 19},
        {20, INT64_MIN, 0},
        {21, INT64_MIN, 20},
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(Integer64ToText(buffer, c.size, c.value), c.expected) << c.size << " " << c.value;
        // A return of 0 promises an untouched buffer, so all 32 bytes are compared, including
        // those past the size passed in.
        if (c.expected == 0) {
            EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
        }
    }
}

}  // namespace
}  // namespace Vorn
