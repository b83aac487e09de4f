/*
 * Checks how String builds text from a printf-style format, from a va_list and by joining ranges.
 * Whether formatted or joined, the result ends at the first NUL byte produced, so Size can be
 * smaller than the sum of the parts.
 */
#include "support/String.hpp"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace Vorn {
namespace {

TEST(StringFormatTest, FormatsPrintfStyle) {
    EXPECT_STREQ(String::Format("%d-%s", 7, "x").Data(), "7-x");
    EXPECT_EQ(String::Format("%s", "").Size(), 0u);
}

TEST(StringFormatTest, LongTextIsFormattedWhole) {
    std::string longText(10000, 'q');
    String text = String::Format("<%s>", longText.c_str());
    EXPECT_EQ(text.Size(), 10002u);
    EXPECT_EQ(std::string(text.Data()), "<" + longText + ">");
    EXPECT_EQ(text, String(("<" + longText + ">").c_str()));
}

TEST(StringFormatTest, TextEndsAtAFormattedNul) {
    // %c with 0 writes a NUL at index 2, so the "de" after it is lost.
    String text = String::Format("ab%cde", 0);
    EXPECT_EQ(text.Size(), 2u);
    EXPECT_EQ(text, String("ab"));
}

String FormatThroughList(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    String text = String::FormatV(format, arguments);
    va_end(arguments);
    return text;
}

TEST(StringFormatTest, FormatVReadsItsArgumentListTwice) {
    // One pass uses up a va_list, so a second needs a copy; the mix of pointers, an int and a
    // double helps a wrong position show.
    EXPECT_STREQ(FormatThroughList("%s|%d|%.1f|%s", "first", 42, 2.5, "last").Data(), "first|42|2.5|last");
}

TEST(StringConcatenateTest, JoinsRangesInOrder) {
    String ab("ab");
    String cd("cd");
    String x("x");
    EXPECT_STREQ(String::Concatenate(ab.All(), cd.All()).Data(), "abcd");
    EXPECT_STREQ(String::Concatenate(StringRange(), x.All()).Data(), "x");
    EXPECT_STREQ(String::Concatenate(ab.All(), cd.All(), x.All()).Data(), "abcdx");
    EXPECT_STREQ(String::Concatenate(ab.All(), cd.All(), x.All(), ab.All()).Data(), "abcdxab");
    EXPECT_STREQ(String::Concatenate(ab.All(), cd.All(), x.All(), ab.All(), cd.All()).Data(), "abcdxabcd");

    String joined = String::Concatenate(nullptr, 0);
    EXPECT_EQ(joined.Size(), 0u);
    EXPECT_EQ(joined, String());
}

TEST(StringConcatenateTest, APieceHoldingNulEndsTheText) {
    String withNul("a\0b", 3);
    String tail("tail");
    // Four bytes of tail and the 'a' make 5; the 'b' and the third piece lie behind the NUL and
    // are dropped.
    String joined = String::Concatenate(tail.All(), withNul.All(), tail.All());
    EXPECT_EQ(joined.Size(), 5u);
    EXPECT_EQ(joined, String("taila"));
}

}  // namespace
}  // namespace Vorn
