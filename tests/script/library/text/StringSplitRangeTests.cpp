/*
 * Splits ranges at a separator and walks the pieces through IsNotEmpty, Current and MoveNext. The
 * helpers turn a whole walk into one string, with a '|' after each piece, so that the number of
 * pieces and the empty ones among them show in a plain comparison. The first piece is ready as
 * soon as Split returns, and walking uses the split object up.
 */
#include <gtest/gtest.h>

#include <string>

#include "../MemberCalls.hpp"

namespace Mivra {
namespace {

using namespace MemberTesting;
using Vorn::String;

class StringSplitRangeTest : public testing::Test, public MemberCalls {
protected:
    // The pieces a walk through IsNotEmpty, Current and MoveNext visits, each followed by '|'.
    std::string Pieces(Handle split) {
        // Current leaves the piece in Returned, where ToString reads it, so no other call may come
        // between the two. The split is held by its own handle, which these calls do not replace.
        std::string pieces;
        while (On(split, "[GetIsNotEmpty]") == "true") {
            On(split, "[GetCurrent]");
            pieces += On(Returned, "ToString") + "|";
            On(split, "MoveNext");
        }
        return pieces;
    }

    // The range has to be passed as a Handle, since std::get throws for any other alternative. An
    // error text from Split is handed back unchanged, so callers can compare it directly.
    std::string Split(const Argument& range, const Argument& separator) {
        std::string result = On(std::get<Handle>(range), "Split", {separator});
        return result == "object" ? Pieces(Returned) : result;
    }
};

TEST_F(StringSplitRangeTest, PiecesLieBetweenSeparatorsWithoutAnEmptyLastPiece) {
    struct Case {
        const char* text;
        const char* separator;
        const char* pieces;
    };
    // An empty piece counts only if text follows its separator: ",a" begins with one, but "a,,"
    // gives just 'a' and "," gives nothing. An empty separator never matches, which leaves the
    // whole text as one piece.
    const Case cases[] = {
        {"a,b,,c", ",", "'a'|'b'|''|'c'|"},
        {"a,b,", ",", "'a'|'b'|"},
        {",a", ",", "''|'a'|"},
        {"a,,", ",", "'a'|"},
        {",", ",", ""},
        {"", ",", ""},
        {"abc", "", "'abc'|"},
        {"abc", ",", "'abc'|"},
        {"a--b----c", "--", "'a'|'b'|''|'c'|"},
        {"x\xC3\xA9y\xC3\xA9", "\xC3\xA9", "'x'|'y'|"},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(Range(c.text), std::string(c.separator)), c.pieces) << c.text;
}

TEST_F(StringSplitRangeTest, ASplitOfAPartWalksOnlyThatPartAndStaysFinished) {
    String text("a,b,c,d");
    // Bytes 2 to 5 are "b,c", so neither the "a" before them nor the "d" after them appears.
    EXPECT_EQ(Split(Range(text, 2, 5), std::string(",")), "'b'|'c'|");
    On(Range(text, 0, 3), "Split", {","});
    Handle split = Returned;
    EXPECT_EQ(On(split, "[GetAll]"), "object");
    EXPECT_TRUE(Returned == split);
    EXPECT_EQ(On(split, "[GetCurrent]"), "'a' at 0") << "the first piece is there at once";
    EXPECT_EQ(Pieces(split), "'a'|'b'|");
    // One more move after the last piece must not restart the walk or reach the ",c,d" behind the
    // range.
    On(split, "MoveNext");
    EXPECT_EQ(On(split, "[GetIsNotEmpty]"), "false");
    EXPECT_EQ(On(split, "[GetCurrent]"), "'' at static");
}

// The separator usually lies in another String than the text; the split keeps it alive.
TEST_F(StringSplitRangeTest, TheSeparatorOutlivesItsOwnString) {
    Handle separator = Range(",;");
    On(Range("a,;b,;c"), "Split", {separator});
    Handle split = Returned;
    // Drops the test's own handle to the separator; the range that was split was a temporary and
    // is gone already.
    separator = Handle();
    EXPECT_EQ(Pieces(split), "'a'|'b'|'c'|");
}

TEST_F(StringSplitRangeTest, InvalidRangesAreRefused) {
    const std::string invalid = "error: The range is invalid. Most likely the begin/end iterators were manually moved.";
    Handle moved = Range("a");
    // The text has one byte, so the second move puts the begin past the end. The same range is
    // then refused both as the text and as the separator.
    On(moved, "MoveNext");
    On(moved, "MoveNext");
    EXPECT_EQ(Split(moved, std::string(",")), invalid);
    EXPECT_EQ(Split(Range("a,b"), moved), invalid);
    EXPECT_EQ(Split(Range("a,b"), Null{}), "'a,b'|") << "a null separator is empty";
}

}  // namespace
}  // namespace Mivra
