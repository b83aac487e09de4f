#include "platform/audio/DeviceAudioOutput.hpp"

#include "platform/audio/Mixer.hpp"

#include <SDL.h>

namespace Platform {
namespace {

constexpr int OutputChannels = 2;
// Frames per request of the audio thread: about 21 ms at 48 kHz.
constexpr Uint16 FramesPerRequest = 1024;

}  // namespace

std::unique_ptr<DeviceAudioOutput> DeviceAudioOutput::Open(Mixer& mixer) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        return nullptr;
    }
    std::unique_ptr<DeviceAudioOutput> output(new DeviceAudioOutput(mixer, 0));
    SDL_AudioSpec wanted{};
    wanted.freq = mixer.GetOutputRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = OutputChannels;
    wanted.samples = FramesPerRequest;
    wanted.callback = &DeviceAudioOutput::Fill;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // SDL converts to whatever the device wants, so the mixer always writes float stereo; only
    // the rate is taken from the device, to spare a second resampling.
    output->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (output->device == 0) {
        return nullptr;
    }
    mixer.SetOutputRate(obtained.freq);
    SDL_PauseAudioDevice(output->device, 0);
    return output;
}

DeviceAudioOutput::~DeviceAudioOutput() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
    }
}

void DeviceAudioOutput::Lock() { SDL_LockAudioDevice(device); }

void DeviceAudioOutput::Unlock() { SDL_UnlockAudioDevice(device); }

void DeviceAudioOutput::Fill(void* output, uint8_t* stream, int length) {
    auto* self = static_cast<DeviceAudioOutput*>(output);
    const size_t frames = static_cast<size_t>(length) / (sizeof(float) * OutputChannels);
    self->mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Platform
