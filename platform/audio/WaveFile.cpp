/*
 * Turns RIFF WAVE files into float samples. LoadWaveFile reads the whole file and passes it to
 * DecodeWave, which walks the chunks, checks the format through ReadFormat and only then converts
 * each sample with DecodeSample. The walk merely remembers a view of the data chunk, so the format
 * may come before or after it. DecodeSample and the frame arithmetic rely on ReadFormat's checks.
 */
#include "platform/audio/WaveFile.hpp"

#include "platform/os/FileContents.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace Platform {
namespace {

// Sound files are loaded whole; anything larger is not a sound of this game.
constexpr size_t MaxWaveFileSize = size_t{256} << 20;

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;
constexpr int32_t MaxSampleRate = 768000;

// The fields of a "fmt " chunk that decoding needs.
struct WaveFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// Reads size bytes, at most 4, least significant first: 0x44 0xAC gives 0xAC44, or 44100. The
// caller makes sure they lie within bytes. The cast to uint8_t keeps a byte above 0x7F from
// spreading its sign over the higher bits.
uint32_t ReadLittle(std::string_view bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    }
    return value;
}

std::optional<WaveFormat> ReadFormat(std::string_view chunk) {
    if (chunk.size() < 16) {
        return std::nullopt;
    }
    WaveFormat format;
    format.tag = static_cast<uint16_t>(ReadLittle(chunk, 0, 2));
    format.channels = static_cast<uint16_t>(ReadLittle(chunk, 2, 2));
    format.sampleRate = ReadLittle(chunk, 4, 4);
    format.blockAlign = static_cast<uint16_t>(ReadLittle(chunk, 12, 2));
    format.bitsPerSample = static_cast<uint16_t>(ReadLittle(chunk, 14, 2));
    // The extensible format names the real one in the first two bytes of its sub-format.
    if (format.tag == FormatExtensible) {
        // The sub-format starts at byte 24, so its first two bytes need a chunk of at least 26.
        if (chunk.size() < 26) {
            return std::nullopt;
        }
        format.tag = static_cast<uint16_t>(ReadLittle(chunk, 24, 2));
    }
    const bool pcm = format.tag == FormatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                                                 format.bitsPerSample == 24 || format.bitsPerSample == 32);
    const bool floating = format.tag == FormatFloat && format.bitsPerSample == 32;
    // 16-bit stereo, for example, must have a blockAlign of 2 * 16 / 8 = 4. This makes the frames
    // tightly packed and keeps the divisor in DecodeWave above zero.
    const bool fits = (format.channels == 1 || format.channels == 2) && format.sampleRate > 0 &&
                      format.sampleRate <= MaxSampleRate && format.blockAlign == format.channels * format.bitsPerSample / 8;
    if (!(pcm || floating) || !fits) {
        return std::nullopt;
    }
    return format;
}

float DecodeSample(std::string_view bytes, size_t at, const WaveFormat& format) {
    switch (format.bitsPerSample) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 192 gives 0.5.
        return (static_cast<float>(static_cast<uint8_t>(bytes[at])) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<int16_t>(ReadLittle(bytes, at, 2))) / 32768.0f;
    case 24:
        // The three bytes go to the top of a 32-bit value, which keeps their sign.
        return static_cast<float>(static_cast<int32_t>(ReadLittle(bytes, at, 3) << 8)) / 2147483648.0f;
    default:
        break;
    }
    // Only 32-bit samples get here; the tag tells integers from floats.
    const uint32_t bits = ReadLittle(bytes, at, 4);
    if (format.tag == FormatPcm) {
        return static_cast<float>(static_cast<int32_t>(bits)) / 2147483648.0f;
    }
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioResult DecodeWave(std::string_view bytes, SampleData& data) {
    data = SampleData{};
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return AudioResult::FileBad;
    }
    std::optional<WaveFormat> format;
    std::string_view samples;
    bool haveSamples = false;
    // Chunks follow each other, each padded to an even length; a chunk longer than what is
    // left of the file is cut at its end.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const size_t size = ReadLittle(bytes, at + 4, 4);
        // substr shortens the view when size runs past the end of the file.
        const std::string_view chunk = bytes.substr(at + 8, size);
        if (id == "fmt " && !format) {
            format = ReadFormat(chunk);
            if (!format) {
                return AudioResult::FileBad;
            }
        } else if (id == "data" && !haveSamples) {
            samples = chunk;
            haveSamples = true;
        }
        // Measured against what is left of the file; the loop condition keeps the subtraction from
        // going below zero.
        if (size > bytes.size() - (at + 8)) {
            break;
        }
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!format || !haveSamples) {
        return AudioResult::FileBad;
    }
    // The division drops a partial frame: 10 bytes at a blockAlign of 4 make 2 frames.
    const size_t frameCount = samples.size() / format->blockAlign;
    const size_t bytesPerSample = format->bitsPerSample / 8;
    data.sampleRate = static_cast<int32_t>(format->sampleRate);
    data.channels = format->channels;
    data.samples.resize(frameCount * format->channels);
    for (size_t i = 0; i < data.samples.size(); ++i) {
        data.samples[i] = DecodeSample(samples, i * bytesPerSample, *format);
    }
    return AudioResult::Ok;
}

AudioResult LoadWaveFile(const std::string& path, SampleData& data) {
    std::string bytes;
    if (!ReadFileContents(path, bytes, MaxWaveFileSize)) {
        data = SampleData{};
        return AudioResult::FileNotFound;
    }
    return DecodeWave(bytes, data);
}

}  // namespace Platform
