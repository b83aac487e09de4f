#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// A decoded image: rows top first, four bytes per pixel in the order red, green, blue, alpha.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Decodes the image file at path (a Windows path is normalised first); false when the file is
// missing or cannot be decoded.
bool LoadImageFile(const std::string& path, Image& image);

}  // namespace Platform
