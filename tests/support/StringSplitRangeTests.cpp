/*
 * Checks that StringSplitRange cuts off the text before the first delimiter and starts the rest
 * behind the whole run of delimiters that follows.
 */
#include "support/StringSplitRange.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Vorn {
namespace {

TEST(StringSplitRangeTest, FirstPieceAndRest) {
    // In "ab,,,c" the piece ends at 2 and three commas are skipped, so the rest starts at 5; a
    // text without a comma leaves an empty rest at its end.
    const struct {
        const char* text;
        std::string piece;
        size_t restOffset;
    } cases[] = {
        {",,a,,b", "", 2},
        {"a", "a", 1},
        {"ab,,,c", "ab", 5},
        {"ab,", "ab", 3},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        StringSplitRange range(c.text, end, ',');
        EXPECT_EQ(std::string(range.pieceBegin, range.pieceEnd), c.piece) << c.text;
        EXPECT_EQ(range.pieceBegin, c.text) << c.text;
        EXPECT_EQ(static_cast<size_t>(range.restBegin - c.text), c.restOffset) << c.text;
        EXPECT_EQ(range.end, end) << c.text;
        EXPECT_EQ(range.delimiter, ',');
    }
}

}  // namespace
}  // namespace Vorn
