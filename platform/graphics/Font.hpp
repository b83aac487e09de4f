#pragma once

#include "platform/graphics/DeviceTypes.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// What a font is made from.
struct FontDescription {
    int32_t height = 0;   // the character cell height in pixels
    uint32_t width = 0;   // the average character width in pixels; 0 keeps the face's shape
    uint32_t weight = 0;  // 0 is the face's default, 700 bold
    bool italic = false;
    std::string faceName;
};

// A rectangle in pixels relative to the top-left corner of the device's viewport; right and
// bottom lie just outside it.
struct TextRectangle {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Format flags of DrawText. Without any, the text starts at the rectangle's top-left corner.
enum DrawTextFlags : uint32_t {
    DrawTextCentre = 1,          // each line centred horizontally (wins over right)
    DrawTextRight = 2,           // each line against the right edge
    DrawTextVerticalCentre = 4,  // the block of lines centred vertically
};

// A font on the graphics device.
class Font {
public:
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    // Draws text in the rectangle: every line feed starts a new line, a line is never wrapped,
    // and nothing shows outside the rectangle. Bytes are characters of the Latin-1 set.
    virtual void DrawText(std::string_view text, const TextRectangle& rectangle, uint32_t flags, Colour colour) = 0;

    // The hooks around a device reset.
    virtual void OnLostDevice() = 0;
    virtual void OnResetDevice() = 0;

protected:
    Font() = default;
};

}  // namespace Platform
