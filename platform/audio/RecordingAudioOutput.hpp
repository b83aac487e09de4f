#pragma once

#include "platform/audio/AudioOutput.hpp"
#include "platform/audio/AudioRecording.hpp"

#include <cstdint>

namespace Platform {

class Mixer;

// An output that plays nothing and keeps the calls made on its system, for tests and headless
// runs (SDL's "dummy" audio driver) and for machines without sound. Time still passes for the
// voices: each update moves them on by the time since the previous one, so sounds end as they
// would on a device.
class RecordingAudioOutput : public AudioOutput {
public:
    explicit RecordingAudioOutput(Mixer& mixer);

    void Update() override;
    bool IsDevice() const override { return false; }
    AudioRecording* GetRecording() override { return &recording; }

private:
    Mixer& mixer;
    AudioRecording recording;
    int64_t lastUpdate;  // performance counter
    double pendingFrames = 0.0;  // output frames of time not yet given to the voices
};

}  // namespace Platform
