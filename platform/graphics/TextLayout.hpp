#pragma once

#include "platform/graphics/Font.hpp"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Platform {

// One line of a laid-out text and the top-left corner where it starts.
struct TextLine {
    std::string_view text;
    int32_t x = 0;
    int32_t y = 0;
};

// Measures the width of one line in pixels.
using LineMeasure = std::function<int32_t(std::string_view line)>;

// Splits text at line feeds (dropping a carriage return before one) and places the lines in the
// rectangle as the DrawText flags say, lineHeight pixels apart. Lines may reach outside the
// rectangle; clipping is the caller's. The lines replace the contents of lines.
void LayOutText(std::string_view text, const TextRectangle& rectangle, uint32_t flags, int32_t lineHeight,
                const LineMeasure& measure, std::vector<TextLine>& lines);

}  // namespace Platform
