#pragma once

#include "platform/audio/SampleData.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// One sound being played: a position in its sample data that moves at the voice's pitch.
struct Voice {
    const SampleData* samples = nullptr;  // owned by the bank that loaded it
    double position = 0.0;                // in frames of the sample data
    float volume = 1.0f;
    float pitch = 1.0f;  // 2 plays an octave higher and twice as fast
    bool looping = false;
    bool playing = false;  // the mixer clears it when a voice that does not loop reaches its end
    bool paused = false;
};

// Mixes voices into interleaved stereo floats at the output's rate, resampling each voice by
// linear interpolation at (its pitch x its rate / the output rate) frames per output frame.
// A mono voice sounds the same on both sides. The master volume scales everything and the
// master pause holds every voice where it is. The mixer does not lock: its owner makes sure
// that the thread mixing and the thread changing voices never run at once.
class Mixer {
public:
    explicit Mixer(int32_t outputRate) : outputRate(outputRate) {}

    int32_t GetOutputRate() const { return outputRate; }
    void SetOutputRate(int32_t rate) { outputRate = rate; }

    // A stopped voice at the default values; its index stays valid until it is freed.
    size_t AddVoice();
    void FreeVoice(size_t index);
    Voice& GetVoice(size_t index) { return voices[index].voice; }

    // Writes frames frames of output: the sum of the playing voices, at most maxVoices of them
    // in index order, each scaled by its volume and the master volume, and clipped to -1 to 1.
    void Mix(float* output, size_t frames);
    // Moves the voices on by frames output frames as Mix would, without making sound: the time
    // of an output that plays nothing.
    void Advance(size_t frames);

    float masterVolume = 1.0f;
    bool masterPaused = false;
    size_t maxVoices = SIZE_MAX;  // voices beyond it go on silently

private:
    struct Slot {
        Voice voice;
        bool used = false;
    };

    // The frames of sample data the voice moves on by per output frame.
    double Step(const Voice& voice) const;
    // Moves the voice on by distance frames of its data: wrapped when it loops, stopped at the end
    // when it does not.
    static void MoveOn(Voice& voice, double distance);
    void MixVoice(Voice& voice, float* output, size_t frames) const;

    std::vector<Slot> voices;
    int32_t outputRate;
};

}  // namespace Platform
