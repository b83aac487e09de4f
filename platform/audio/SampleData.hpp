#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// Decoded sound: frames of one or two channels (interleaved left, right) as floats on -1 to 1.
struct SampleData {
    int32_t sampleRate = 0;  // frames per second
    int32_t channels = 0;    // 1 or 2
    std::vector<float> samples;

    size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

}  // namespace Platform
