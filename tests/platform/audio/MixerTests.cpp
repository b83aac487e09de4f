/*
 * Mixes hand-written sounds of a few samples and compares the output frames exactly. Play starts a
 * voice and MixLeft mixes the next frames, which also moves the voices on, so successive calls in
 * a test continue where the last one stopped. The samples and volumes are sums of powers of two,
 * which floats hold without rounding, so equality is a fair check.
 */
#include "platform/audio/Mixer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::Mixer;
using Platform::SampleData;
using Platform::Voice;

constexpr int32_t Rate = 100;

SampleData Mono(std::vector<float> samples, int32_t rate = Rate) { return {rate, 1, std::move(samples)}; }

// The index of a new playing voice of the data in the mixer. (References to voices last only
// until the next voice is added.)
size_t Play(Mixer& mixer, const SampleData& data, bool looping = false) {
    const size_t index = mixer.AddVoice();
    Voice& voice = mixer.GetVoice(index);
    // The voice keeps only the address, so the data must live as long as the voice is mixed.
    voice.samples = &data;
    voice.looping = looping;
    voice.playing = true;
    return index;
}

// The left side of frames output frames; checks that the right side is the same.
std::vector<float> MixLeft(Mixer& mixer, size_t frames) {
    // Filled with a value that no test expects, so a sample Mix fails to overwrite shows up.
    std::vector<float> output(frames * 2, 9.0f);
    mixer.Mix(output.data(), frames);
    std::vector<float> left;
    for (size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(output[i * 2], output[i * 2 + 1]) << "frame " << i;
        left.push_back(output[i * 2]);
    }
    return left;
}

TEST(Mixer, SumsVoicesScaledByTheirVolumeAndTheMasterVolumeAndClipsTheSum) {
    Mixer mixer(Rate);
    const SampleData quiet = Mono({0.5f, -0.5f, 0.25f});
    const SampleData loud = Mono({0.75f, -0.75f, 0.0f});
    mixer.GetVoice(Play(mixer, quiet)).volume = 0.5f;
    mixer.GetVoice(Play(mixer, loud)).volume = 2.0f;
    mixer.masterVolume = 0.5f;

    // First frame: (0.5 * 0.5 + 0.75 * 2) * 0.5 = 0.875. The sum before the master volume is 1.75,
    // so clipping must come after that volume; clipping first would give 0.5.
    EXPECT_EQ(MixLeft(mixer, 3), (std::vector<float>{0.875f, -0.875f, 0.0625f}));

    mixer.masterVolume = 1.0f;
    const SampleData stereo{Rate, 2, {0.25f, -0.25f}};
    Mixer stereoMixer(Rate);
    Play(stereoMixer, stereo);
    stereoMixer.GetVoice(Play(stereoMixer, stereo)).volume = 4.0f;
    float frame[2];
    stereoMixer.Mix(frame, 1);
    // 0.25 + 0.25 * 4 = 1.25 is cut to 1, and the right side likewise to -1.
    EXPECT_EQ(frame[0], 1.0f);
    EXPECT_EQ(frame[1], -1.0f);
}

TEST(Mixer, ResamplesByPitchAndByTheRateOfTheSound) {
    struct Case {
        float pitch;
        int32_t rate;
        std::vector<float> expected;
    };
    // At pitch 2 the positions are 0, 2 and then 4, past the end. A sound at half the output rate
    // steps by 0.5, just as pitch 0.5 does; position 3.5 lies halfway from 0.75 to silence, which
    // gives 0.375.
    const Case cases[] = {
        {1.0f, Rate, {0.0f, 0.25f, 0.5f, 0.75f, 0.0f}},
        {2.0f, Rate, {0.0f, 0.5f, 0.0f, 0.0f, 0.0f}},
        // Between two frames the sound is interpolated; after the last, towards silence.
        {0.5f, Rate, {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.375f, 0.0f}},
        {1.0f, Rate / 2, {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.375f, 0.0f}},
    };
    for (const Case& test : cases) {
        Mixer mixer(Rate);
        const SampleData data = Mono({0.0f, 0.25f, 0.5f, 0.75f}, test.rate);
        const size_t voice = Play(mixer, data);
        mixer.GetVoice(voice).pitch = test.pitch;
        EXPECT_EQ(MixLeft(mixer, test.expected.size()), test.expected) << "pitch " << test.pitch << ", rate " << test.rate;
        // Every expected list runs to the end of the sound or beyond, so the voice has stopped by
        // now.
        EXPECT_FALSE(mixer.GetVoice(voice).playing);
    }
}

TEST(Mixer, AOneShotEndsAfterItsLastFrameALoopWrapsAndAdvancingMovesThemAsMixingWould) {
    Mixer mixer(Rate);
    const SampleData data = Mono({0.125f, 0.25f, 0.5f});
    const size_t once = Play(mixer, data);
    Voice& looping = mixer.GetVoice(Play(mixer, data, true));
    looping.volume = 2.0f;

    // The one-shot plus the loop at double volume: 0.125 + 0.25, 0.25 + 0.5, then 0.5 + 1 clipped
    // to 1. In the fourth frame the one-shot is over and the loop is back at its first sample.
    EXPECT_EQ(MixLeft(mixer, 4), (std::vector<float>{0.375f, 0.75f, 1.0f, 0.25f}));
    EXPECT_FALSE(mixer.GetVoice(once).playing);
    EXPECT_TRUE(looping.playing);

    mixer.Advance(4);
    // Four mixed frames left the loop of three at position 1; four more make 5, which wraps to 2.
    EXPECT_EQ(looping.position, 2.0);
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<float>{1.0f, 0.25f}));
}

TEST(Mixer, PausesHoldVoicesWhereTheyAre) {
    Mixer mixer(Rate);
    const SampleData data = Mono({0.125f, 0.25f, 0.5f});
    const size_t firstIndex = Play(mixer, data);
    Voice& second = mixer.GetVoice(Play(mixer, data));
    // Taken only after the second voice was added, since adding may move the first.
    Voice& first = mixer.GetVoice(firstIndex);

    mixer.masterPaused = true;
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
    // Advancing obeys the master pause too: the next frame is still the first sample.
    mixer.Advance(2);
    mixer.masterPaused = false;
    second.paused = true;
    EXPECT_EQ(MixLeft(mixer, 1), std::vector<float>{0.125f});
    second.paused = false;
    // The first voice is at its second sample and the held one at its first: 0.25 + 0.125.
    EXPECT_EQ(MixLeft(mixer, 1), std::vector<float>{0.375f});
    EXPECT_EQ(first.position, 2.0);
    EXPECT_EQ(second.position, 1.0);
}

TEST(Mixer, VoicesBeyondTheLimitGoOnSilentlyAndFreedSlotsAreUsedAgain) {
    Mixer mixer(Rate);
    mixer.maxVoices = 1;
    const SampleData data = Mono({0.125f, 0.25f, 0.5f});
    Play(mixer, data);
    const size_t second = mixer.AddVoice();
    Voice& beyond = mixer.GetVoice(second);
    beyond.samples = &data;
    beyond.playing = true;

    // Only the first voice is heard; with both, the values would be doubled.
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<float>{0.125f, 0.25f}));
    EXPECT_EQ(beyond.position, 2.0);

    mixer.FreeVoice(second);
    EXPECT_EQ(mixer.AddVoice(), second);
    // The slot comes back reset, although the voice freed there had been started.
    EXPECT_FALSE(mixer.GetVoice(second).playing);
}

}  // namespace
