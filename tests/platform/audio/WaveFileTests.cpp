/*
 * Decodes wave files built byte by byte in memory and checks the floats, rate and channel count
 * that come out, or that a file is refused with no samples. Bytes and FloatBytes make the raw
 * sample data and WaveFileBytes puts a header around it; its arguments are the format, channels,
 * rate, bits per sample and data. Only the last test reads from disk.
 */
#include "platform/audio/WaveFile.hpp"

#include "common/ScratchFolder.hpp"
#include "common/WaveFileBytes.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Platform::AudioResult;
using Platform::DecodeWave;
using Platform::SampleData;
using TestSupport::WaveFileBytes;

// Appending one character at a time keeps zero bytes, at which a string made from a literal would
// end.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::string FloatBytes(std::initializer_list<float> values) {
    std::string bytes;
    for (float value : values) {
        char raw[4];
        // Copies the bits unchanged, so that not-a-number reaches the decoder too.
        std::memcpy(raw, &value, 4);
        bytes.append(raw, 4);
    }
    return bytes;
}

struct DecodeCase {
    const char* name;
    std::string file;
    int32_t channels;
    // Interleaved: one stereo frame is two entries, left then right.
    std::vector<float> samples;
};

TEST(WaveFile, DecodesEverySampleFormatToFloats) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 8-bit samples have their zero at 128, so 192 gives 64 / 128 = 0.5. The wider integers are
    // signed with the low byte first: 0x00, 0x80 is -32768, or -1. The last case has six bytes
    // where a stereo frame takes four, so two are left over.
    const DecodeCase cases[] = {
        {"8-bit unsigned", WaveFileBytes(1, 1, 8000, 8, Bytes({0, 128, 192})), 1, {-1.0f, 0.0f, 0.5f}},
        {"16-bit stereo", WaveFileBytes(1, 2, 8000, 16, Bytes({0x00, 0x80, 0x00, 0x40})), 2, {-1.0f, 0.5f}},
        {"24-bit keeps the sign", WaveFileBytes(1, 1, 8000, 24, Bytes({0, 0, 0xC0, 0, 0, 0x40})), 1, {-0.5f, 0.5f}},
        {"32-bit integer", WaveFileBytes(1, 1, 8000, 32, Bytes({0, 0, 0, 0xC0})), 1, {-0.5f}},
        {"float clipped, not a number read as silence", WaveFileBytes(3, 1, 8000, 32, FloatBytes({0.25f, nan, -3.0f})), 1,
         {0.25f, 0.0f, -1.0f}},
        {"a partial last frame is dropped", WaveFileBytes(1, 2, 8000, 16, Bytes({0, 0x40, 0, 0x40, 0, 0x40})), 2, {0.5f, 0.5f}},
    };
    for (const DecodeCase& test : cases) {
        SampleData data;
        ASSERT_EQ(DecodeWave(test.file, data), AudioResult::Ok) << test.name;
        EXPECT_EQ(data.sampleRate, 8000) << test.name;
        EXPECT_EQ(data.channels, test.channels) << test.name;
        EXPECT_EQ(data.samples, test.samples) << test.name;
    }
}

TEST(WaveFile, FindsTheChunksPastOthersAndCutsADataChunkLongerThanTheFile) {
    // An odd-sized chunk before "fmt " is padded to an even length; the extensible format names
    // plain PCM in its sub-format.
    std::string extensibleFormat = Bytes({0xFE, 0xFF, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0, 22, 0, 16, 0,
                                          0, 0, 0, 0, 1, 0, 0, 0x10});
    // The RIFF size is left at 0 and the file must still decode. "LIST" states 3 bytes, and the
    // zero after "abc" is its padding.
    std::string file = "RIFF" + Bytes({0, 0, 0, 0}) + "WAVE" + "LIST" + Bytes({3, 0, 0, 0}) + "abc" + Bytes({0});
    file += "fmt " + Bytes({28, 0, 0, 0}) + extensibleFormat;
    // States 100 bytes but only four follow, which make two samples.
    file += "data" + Bytes({100, 0, 0, 0}) + Bytes({0, 0x40, 0, 0xC0});

    SampleData data;
    ASSERT_EQ(DecodeWave(file, data), AudioResult::Ok);
    EXPECT_EQ(data.sampleRate, 8000);
    EXPECT_EQ(data.samples, (std::vector<float>{0.5f, -0.5f}));
}

TEST(WaveFile, RefusesWhatIsNotAPlayableWaveFile) {
    const std::string sample = Bytes({0, 0});
    // Keeps the 12 bytes of the RIFF header and the 24 of the "fmt " chunk, so the file ends where
    // "data" would start.
    const std::string fmtOnly = WaveFileBytes(1, 1, 8000, 16, sample).substr(0, 36);
    // Each file breaks one rule: the one with three channels, for example, holds a whole frame of
    // three samples, so only its channel count can be the reason.
    const std::pair<const char*, std::string> cases[] = {
        {"not RIFF", "RIFX" + WaveFileBytes(1, 1, 8000, 16, sample).substr(4)},
        {"too short", "RIFF"},
        {"no data chunk", fmtOnly},
        {"no fmt chunk", "RIFF" + Bytes({0, 0, 0, 0}) + "WAVEdata" + Bytes({2, 0, 0, 0}) + sample},
        {"three channels", WaveFileBytes(1, 3, 8000, 16, sample + sample + sample)},
        {"12-bit samples", WaveFileBytes(1, 1, 8000, 12, sample)},
        {"a compressed format", WaveFileBytes(2, 1, 8000, 16, sample)},
        {"no frames per second", WaveFileBytes(1, 1, 0, 16, sample)},
    };
    for (const auto& [name, file] : cases) {
        SampleData data;
        EXPECT_EQ(DecodeWave(file, data), AudioResult::FileBad) << name;
        EXPECT_TRUE(data.samples.empty()) << name;
    }
}

TEST(WaveFile, LoadsFromAWindowsPathAndReportsAMissingFile) {
    TestSupport::ScratchFolder folder("wave");
    folder.Write("Sounds/jump.wav", TestSupport::Pcm16WaveFile(22050, {16384}));
    TestSupport::WorkingDirectory inside(folder.Path());

    SampleData data;
    // The file was written with a forward slash; the backslash path must find it from the working
    // directory.
    EXPECT_EQ(Platform::LoadWaveFile("Sounds\\jump.wav", data), AudioResult::Ok);
    EXPECT_EQ(data.samples, std::vector<float>{0.5f});
    EXPECT_EQ(Platform::LoadWaveFile("Sounds\\missing.wav", data), AudioResult::FileNotFound);
}

}  // namespace
