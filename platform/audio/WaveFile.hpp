#pragma once

#include "platform/audio/AudioResult.hpp"
#include "platform/audio/SampleData.hpp"

#include <string>
#include <string_view>

namespace Platform {

// Decodes a RIFF WAVE file held in bytes: integer PCM of 8, 16, 24 or 32 bits or 32-bit float,
// mono or stereo, also in the extensible format. A data chunk longer than the file is cut at
// its end, a partial last frame dropped, float samples clipped to -1 to 1 and non-finite ones
// read as silence.
// FileBad, with data left empty, for anything else.
AudioResult DecodeWave(std::string_view bytes, SampleData& data);

// Reads and decodes the WAVE file at path (a Windows path is normalised first); FileNotFound
// when it cannot be read.
AudioResult LoadWaveFile(const std::string& path, SampleData& data);

}  // namespace Platform
