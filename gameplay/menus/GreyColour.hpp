#pragma once

#include <cstdint>

// The packed colour with every byte (alpha, red, green and blue) int(value x 255), truncated:
// transparent black at 0, opaque white at 1. A value outside 0-1 leaves the colour as it is.
inline uint32_t GreyColour(uint32_t colour, float value) {
    if (!(value >= 0.0f && value <= 1.0f)) {
        return colour;
    }
    const auto channel = static_cast<uint32_t>(value * 255.0f);
    return channel << 24 | channel << 16 | channel << 8 | channel;
}
