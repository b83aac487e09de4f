/*
 * Splits a text into lines and then places them in a rectangle. The lines are views into the
 * caller's text, which must outlive them.
 */
#include "platform/graphics/TextLayout.hpp"

namespace Platform {
namespace {

std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Centring wins if both flags are set. Between 100 and 300, a width of 50 starts at 175 when
// centred; a width of 260 starts at 70 and overhangs both sides equally.
int32_t LineX(const TextRectangle& rectangle, uint32_t flags, int32_t width) {
    if ((flags & DrawTextCentre) != 0) {
        return rectangle.left + (rectangle.right - rectangle.left - width) / 2;
    }
    if ((flags & DrawTextRight) != 0) {
        return rectangle.right - width;
    }
    return rectangle.left;
}

}  // namespace

void LayOutText(std::string_view text, const TextRectangle& rectangle, uint32_t flags, int32_t lineHeight,
                const LineMeasure& measure, std::vector<TextLine>& lines) {
    lines.clear();
    size_t start = 0;
    // Yields at least one line: an empty text gives one empty line, and a final line feed adds an
    // empty last line.
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string_view line = WithoutCarriageReturn(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        lines.push_back({line, LineX(rectangle, flags, measure(line)), 0});
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }

    // A second pass, as centring needs the number of lines: three lines of 20 in a height of 100
    // start at 20, 40 and 60.
    int32_t top = rectangle.top;
    if ((flags & DrawTextVerticalCentre) != 0) {
        const int32_t blockHeight = lineHeight * static_cast<int32_t>(lines.size());
        top += (rectangle.bottom - rectangle.top - blockHeight) / 2;
    }
    for (TextLine& line : lines) {
        line.y = top;
        top += lineHeight;
    }
}

}  // namespace Platform
