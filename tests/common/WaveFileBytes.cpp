/*
 * Builds WAVE files in memory, writing each number lowest byte first whatever the host's own
 * order; the 16-bit helper only turns samples into data bytes and leaves the header to the general
 * function.
 */
#include "common/WaveFileBytes.hpp"

namespace TestSupport {
namespace {

void AppendLittle(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        // With size 2, 0x1234 becomes 0x34, then 0x12.
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::string WaveFileBytes(uint16_t formatTag, uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample,
                          const std::string& data) {
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
    std::string bytes = "RIFF";
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the "fmt " chunk and 8 for the
    // head of "data" make 36.
    AppendLittle(bytes, static_cast<uint32_t>(36 + data.size()), 4);
    bytes += "WAVEfmt ";
    AppendLittle(bytes, 16, 4);
    AppendLittle(bytes, formatTag, 2);
    AppendLittle(bytes, channels, 2);
    AppendLittle(bytes, sampleRate, 4);
    AppendLittle(bytes, sampleRate * blockAlign, 4);
    AppendLittle(bytes, blockAlign, 2);
    AppendLittle(bytes, bitsPerSample, 2);
    bytes += "data";
    AppendLittle(bytes, static_cast<uint32_t>(data.size()), 4);
    return bytes + data;
}

std::string Pcm16WaveFile(uint32_t sampleRate, const std::vector<int16_t>& samples) {
    std::string data;
    for (int16_t sample : samples) {
        // Negative samples keep their two's complement bits: -2 is written as FE FF.
        AppendLittle(data, static_cast<uint16_t>(sample), 2);
    }
    return WaveFileBytes(1, 1, sampleRate, 16, data);
}

}  // namespace TestSupport
