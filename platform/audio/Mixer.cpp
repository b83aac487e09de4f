#include "platform/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

bool Audible(const Voice& voice) { return voice.playing && !voice.paused && voice.samples != nullptr; }

}  // namespace

size_t Mixer::AddVoice() {
    const auto free = std::find_if(voices.begin(), voices.end(), [](const Slot& slot) { return !slot.used; });
    const size_t index = free != voices.end() ? static_cast<size_t>(free - voices.begin()) : voices.size();
    if (index == voices.size()) {
        voices.emplace_back();
    }
    voices[index] = Slot{Voice{}, true};
    return index;
}

void Mixer::FreeVoice(size_t index) { voices[index] = Slot{}; }

double Mixer::Step(const Voice& voice) const {
    return static_cast<double>(voice.pitch) * voice.samples->sampleRate / static_cast<double>(outputRate);
}

void Mixer::MoveOn(Voice& voice, double distance) {
    const double length = static_cast<double>(voice.samples->FrameCount());
    voice.position += distance;
    if (voice.position < length) {
        return;
    }
    if (voice.looping && length > 0.0) {
        voice.position = std::fmod(voice.position, length);
    } else {
        voice.playing = false;
    }
}

void Mixer::MixVoice(Voice& voice, float* output, size_t frames) const {
    const SampleData& data = *voice.samples;
    const size_t length = data.FrameCount();
    const size_t channels = static_cast<size_t>(data.channels);
    const double step = Step(voice);
    const float gain = voice.volume * masterVolume;
    for (size_t frame = 0; frame < frames && voice.playing; ++frame) {
        if (length == 0) {
            // Nothing to play: a looping voice stays silent, any other ends.
            voice.playing = voice.looping;
            return;
        }
        const size_t at = static_cast<size_t>(voice.position);
        // The frame after the last is the first again for a looping voice, silence otherwise.
        const size_t next = at + 1 < length ? at + 1 : 0;
        const float weight = static_cast<float>(voice.position - static_cast<double>(at));
        const bool hasNext = at + 1 < length || voice.looping;
        for (size_t side = 0; side < 2; ++side) {
            const size_t channel = std::min(side, channels - 1);
            const float current = data.samples[at * channels + channel];
            const float following = hasNext ? data.samples[next * channels + channel] : 0.0f;
            output[frame * 2 + side] += (current + (following - current) * weight) * gain;
        }
        MoveOn(voice, step);
    }
}

void Mixer::Mix(float* output, size_t frames) {
    std::fill(output, output + frames * 2, 0.0f);
    if (masterPaused) {
        return;
    }
    size_t mixed = 0;
    for (Slot& slot : voices) {
        if (!slot.used || !Audible(slot.voice)) {
            continue;
        }
        if (mixed < maxVoices) {
            MixVoice(slot.voice, output, frames);
            ++mixed;
        } else {
            MoveOn(slot.voice, Step(slot.voice) * static_cast<double>(frames));
        }
    }
    // Very loud voices can add up to infinities of both signs, whose sum is not a number.
    for (size_t i = 0; i < frames * 2; ++i) {
        output[i] = std::isnan(output[i]) ? 0.0f : std::clamp(output[i], -1.0f, 1.0f);
    }
}

void Mixer::Advance(size_t frames) {
    if (masterPaused) {
        return;
    }
    for (Slot& slot : voices) {
        if (slot.used && Audible(slot.voice)) {
            MoveOn(slot.voice, Step(slot.voice) * static_cast<double>(frames));
        }
    }
}

}  // namespace Platform
