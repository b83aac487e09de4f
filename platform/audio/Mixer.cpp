/*
 * Mixes the active voices into one stereo buffer, or moves them on in time without sound. Mix
 * clears the buffer, lets MixVoice add each voice to it and clips the sum at the end. Voices above
 * the limit, and those under Advance, go through MoveOn instead, which applies the same step,
 * wrapping and stopping. Voices are addressed by index because the vector holding them can
 * reallocate.
 */
#include "platform/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// The check for samples matters: Step, MoveOn and MixVoice dereference them.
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

// Resetting the whole slot also drops the pointer to the bank's samples.
void Mixer::FreeVoice(size_t index) { voices[index] = Slot{}; }

// Data at 22050 Hz on a 44100 Hz output at pitch 1 gives 0.5, so each data frame spans two output
// frames.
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
        // One move can pass the end several times: with length 100, position 90 and distance 230
        // the sum 320 wraps to 20.
        voice.position = std::fmod(voice.position, length);
    } else {
        voice.playing = false;
    }
}

void Mixer::MixVoice(Voice& voice, float* output, size_t frames) const {
    const SampleData& data = *voice.samples;
    const size_t length = data.FrameCount();
    if (length == 0) {
        // Nothing to play: a looping voice stays silent, any other ends.
        voice.playing = voice.looping;
        return;
    }
    const float* samples = data.samples.data();
    const bool stereo = data.channels == 2;
    const double step = Step(voice);
    const float gain = voice.volume * masterVolume;
    double position = voice.position;
    for (size_t frame = 0; frame < frames; ++frame) {
        // A step can land beyond the end, so the position is checked before the samples are read.
        if (position >= static_cast<double>(length)) {
            if (!voice.looping) {
                break;
            }
            position = std::fmod(position, static_cast<double>(length));
        }
        const size_t at = static_cast<size_t>(position);
        // At position 2.25 the weight is 0.25, so samples 0.4 and 0.8 at frames 2 and 3 give 0.5
        // before the gain.
        const float weight = static_cast<float>(position - static_cast<double>(at));
        // After the last frame comes the first again for a looping voice, silence otherwise.
        const bool hasNext = at + 1 < length || voice.looping;
        const size_t next = at + 1 < length ? at + 1 : 0;
        if (stereo) {
            const float left = samples[at * 2];
            const float right = samples[at * 2 + 1];
            const float nextLeft = hasNext ? samples[next * 2] : 0.0f;
            const float nextRight = hasNext ? samples[next * 2 + 1] : 0.0f;
            output[frame * 2] += (left + (nextLeft - left) * weight) * gain;
            output[frame * 2 + 1] += (right + (nextRight - right) * weight) * gain;
        } else {
            const float current = samples[at];
            const float following = hasNext ? samples[next] : 0.0f;
            const float value = (current + (following - current) * weight) * gain;
            output[frame * 2] += value;
            output[frame * 2 + 1] += value;
        }
        position += step;
    }
    voice.position = position;
    // Moving by zero settles a position that the last step took to the end: the voice wraps or
    // stops now and not in the next call.
    MoveOn(voice, 0.0);
}

void Mixer::Mix(float* output, size_t frames) {
    // Cleared before the pause check, so a paused mixer delivers silence and not whatever the
    // buffer held.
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
            // Keeps the voice in time, so it is at the right place if it later comes under the
            // limit.
            MoveOn(slot.voice, Step(slot.voice) * static_cast<double>(frames));
        }
    }
    // Very loud voices can add up to infinities of both signs, whose sum is not a number.
    for (size_t i = 0; i < frames * 2; ++i) {
        // The test comes first because std::clamp passes NaN through.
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
