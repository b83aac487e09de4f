/*
 * Checks where LayOutText places lines, using a made-up font whose characters all have the same
 * width so that positions can be worked out by hand. LayOut supplies the rectangle, the line
 * height and a measuring callback, and returns the lines collected.
 */
#include "platform/graphics/TextLayout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::TextLine;

constexpr int32_t CharacterWidth = 10;
constexpr int32_t LineHeight = 20;

std::vector<TextLine> LayOut(std::string_view text, uint32_t flags) {
    std::vector<TextLine> lines;
    // Left, top, right, bottom: 200 wide and 100 high.
    const Platform::TextRectangle rectangle{100, 50, 300, 150};
    Platform::LayOutText(text, rectangle, flags, LineHeight,
                         [](std::string_view line) { return static_cast<int32_t>(line.size()) * CharacterWidth; }, lines);
    return lines;
}

TEST(TextLayoutTest, FlagsPlaceASingleLineInTheRectangle) {
    // "QUOR" is 40 wide and 20 high: centred x = 100 + (200 - 40) / 2 = 180, right x = 300 - 40 =
    // 260, centred y = 50 + (100 - 20) / 2 = 90. With both horizontal flags set, centring wins.
    const struct {
        uint32_t flags;
        int32_t x;
        int32_t y;
    } cases[] = {
        {0, 100, 50},
        {Platform::DrawTextCentre, 180, 50},
        {Platform::DrawTextRight, 260, 50},
        {Platform::DrawTextCentre | Platform::DrawTextRight, 180, 50},
        {Platform::DrawTextVerticalCentre, 100, 90},
        {Platform::DrawTextCentre | Platform::DrawTextVerticalCentre, 180, 90},
    };
    for (const auto& test : cases) {
        const std::vector<TextLine> lines = LayOut("QUOR", test.flags);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "QUOR");
        EXPECT_EQ(lines[0].x, test.x) << "flags " << test.flags;
        EXPECT_EQ(lines[0].y, test.y) << "flags " << test.flags;
    }
}

TEST(TextLayoutTest, LineFeedsBreakLinesThatAreAlignedOneByOne) {
    const std::vector<TextLine> lines = LayOut("AB\r\nABCDEF\n\nA", Platform::DrawTextRight | Platform::DrawTextVerticalCentre);

    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::string> texts{std::string(lines[0].text), std::string(lines[1].text), std::string(lines[2].text), std::string(lines[3].text)};
    EXPECT_EQ(texts, (std::vector<std::string>{"AB", "ABCDEF", "", "A"}));
    // Each line is measured alone: 300 - 20, 300 - 60 and 300 - 10. The carriage return adds no
    // width, and the empty third line still takes up a row.
    EXPECT_EQ(lines[0].x, 280);
    EXPECT_EQ(lines[1].x, 240);
    EXPECT_EQ(lines[3].x, 290);
    // Four lines of 20 pixels in a rectangle 100 high.
    EXPECT_EQ(lines[0].y, 60);
    EXPECT_EQ(lines[3].y, 120);
}

TEST(TextLayoutTest, LongLinesAreNotWrappedAndMayStartOutsideTheRectangle) {
    const std::vector<TextLine> lines = LayOut("ABCDEFGHIJKLMNOPQRSTUVWXY", Platform::DrawTextCentre);

    ASSERT_EQ(lines.size(), 1u);
    // 25 characters are 250 wide, so x = 100 + (200 - 250) / 2 = 75, left of the rectangle.
    EXPECT_EQ(lines[0].x, 75);
}

}  // namespace
