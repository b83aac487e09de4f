// The audio mixer filling one device request (1 024 stereo frames at 48 kHz) from N looping
// voices of an 11 025 Hz sound, resampled with linear interpolation. Compare with
// PlainSumBaseline/N: the same N voices already at the output rate, added with their gain and
// no resampling, the least any mixer has to do.
#include "platform/audio/Mixer.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr size_t RequestFrames = 1024;
constexpr int32_t OutputRate = 48000;

Platform::SampleData Tone(int32_t rate, size_t frames) {
    Platform::SampleData data{rate, 1, {}};
    for (size_t i = 0; i < frames; ++i) {
        data.samples.push_back(0.5f * std::sin(static_cast<float>(i) * 0.05f));
    }
    return data;
}

void MixVoices(benchmark::State& state) {
    const Platform::SampleData tone = Tone(11025, 11025);
    Platform::Mixer mixer(OutputRate);
    for (int64_t i = 0; i < state.range(0); ++i) {
        Platform::Voice& voice = mixer.GetVoice(mixer.AddVoice());
        voice.samples = &tone;
        voice.looping = true;
        voice.playing = true;
        voice.volume = 0.1f;
        voice.pitch = 1.0f + 0.01f * static_cast<float>(i);
    }
    std::vector<float> output(RequestFrames * 2);
    for (auto _ : state) {
        mixer.Mix(output.data(), RequestFrames);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(RequestFrames));
}
BENCHMARK(MixVoices)->Arg(1)->Arg(16);

void PlainSumBaseline(benchmark::State& state) {
    const Platform::SampleData tone = Tone(OutputRate, RequestFrames);
    std::vector<float> output(RequestFrames * 2);
    for (auto _ : state) {
        std::fill(output.begin(), output.end(), 0.0f);
        for (int64_t voice = 0; voice < state.range(0); ++voice) {
            for (size_t frame = 0; frame < RequestFrames; ++frame) {
                const float sample = tone.samples[frame] * 0.1f;
                output[frame * 2] += sample;
                output[frame * 2 + 1] += sample;
            }
        }
        benchmark::DoNotOptimize(output.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(RequestFrames));
}
BENCHMARK(PlainSumBaseline)->Arg(1)->Arg(16);

}  // namespace
