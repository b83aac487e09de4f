#pragma once

#include "platform/audio/AudioOutput.hpp"

#include <cstdint>
#include <memory>

namespace Platform {

class Mixer;

// The default sound device of SDL's audio driver, which asks the mixer for sound on SDL's audio
// thread. SDL holds the device's lock while it mixes.
class DeviceAudioOutput : public AudioOutput {
public:
    // Opens the device for 32-bit float stereo at the mixer's rate and starts it; the mixer's rate
    // becomes the device's. Null when SDL's audio system is not running or the device cannot open.
    static std::unique_ptr<DeviceAudioOutput> Open(Mixer& mixer);
    ~DeviceAudioOutput() override;

    void Lock() override;
    void Unlock() override;
    bool IsDevice() const override { return true; }

private:
    DeviceAudioOutput(Mixer& mixer, uint32_t device) : mixer(mixer), device(device) {}

    static void Fill(void* output, uint8_t* stream, int length);

    Mixer& mixer;
    uint32_t device;
};

}  // namespace Platform
