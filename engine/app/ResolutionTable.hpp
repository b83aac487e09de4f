#pragma once

#include <array>
#include <cstdint>

// A display mode: its size in pixels and the shape of the picture as two floats.
struct Resolution {
    int32_t width;
    int32_t height;
    float aspectX;
    float aspectY;
};

// The display modes, selected by a resolution index.
inline constexpr std::array<Resolution, 6> ResolutionTable{{
    {800, 600, 4.0f, 3.0f},
    {1024, 768, 4.0f, 3.0f},
    {1280, 768, 3.0f, 2.0f},
    {1366, 768, 16.0f, 9.0f},
    {1600, 900, 16.0f, 9.0f},
    {1920, 1080, 16.0f, 9.0f},
}};
