#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// The bytes of a RIFF WAVE file with one "fmt " chunk of the given fields, then one "data"
// chunk holding data.
std::string WaveFileBytes(uint16_t formatTag, uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample,
                          const std::string& data);

// A mono 16-bit PCM file of the samples.
std::string Pcm16WaveFile(uint32_t sampleRate, const std::vector<int16_t>& samples);

}  // namespace TestSupport
