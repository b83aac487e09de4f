#pragma once

#include <cstdint>
#include <vector>

// One pose of a body part, in the source animation's pixels and degrees.
struct FlashKeyframe {
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
};

// The keyframes of one body part in one animation, in file order.
struct FlashTrack {
    static constexpr int32_t DefaultFramesPerSecond = 30;

    std::vector<FlashKeyframe> keyframes;
    int32_t framesPerSecond = DefaultFramesPerSecond;
};
