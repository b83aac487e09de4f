#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero; NaN gives 0 and values beyond the int range its nearest end.
inline int32_t TruncateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// A colour channel on the 0-1 scale as a byte: 255 from 1 up, 0 from 0 down (and for NaN),
// otherwise the nearest byte.
inline uint32_t ChannelToByte(float channel) {
    if (channel >= 1.0f) {
        return 255;
    }
    if (!(channel > 0.0f)) {
        return 0;
    }
    return static_cast<uint32_t>(channel * 255.0f + 0.5f);
}
