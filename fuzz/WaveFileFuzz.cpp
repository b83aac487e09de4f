// sources: platform/audio/WaveFile.cpp platform/audio/AudioResult.cpp platform/os/FileContents.cpp platform/os/Path.cpp
// seeds: *.wav
// Feeds arbitrary bytes to the WAVE decoder and reads every sample it produced.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/WaveFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Platform::SampleData samples;
    const Platform::AudioResult result = Platform::DecodeWave(std::string_view(reinterpret_cast<const char*>(data), size), samples);
    if (result != Platform::AudioResult::Ok) {
        return 0;
    }
    if (samples.channels < 1 || samples.channels > 2 || samples.sampleRate <= 0 ||
        samples.samples.size() != samples.FrameCount() * static_cast<size_t>(samples.channels)) {
        std::abort();
    }
    for (float sample : samples.samples) {
        if (!std::isfinite(sample) || std::fabs(sample) > 1.0f) {
            std::abort();
        }
    }
    return 0;
}
