#include "platform/audio/ChannelGroup.hpp"

#include "platform/audio/AudioRecording.hpp"
#include "platform/audio/CoreSystem.hpp"
#include "platform/audio/Mixer.hpp"

#include <cmath>

namespace Platform {

void ChannelGroup::ApplyToMixer() {
    if (master) {
        AudioOutputLock lock(core.GetOutput());
        core.GetMixer().masterVolume = volume;
        core.GetMixer().masterPaused = paused;
    }
}

AudioResult ChannelGroup::SetPaused(bool isPaused) {
    core.Record({AudioCall::SetGroupPaused, name, 0, "", isPaused ? 1.0f : 0.0f});
    paused = isPaused;
    ApplyToMixer();
    return AudioResult::Ok;
}

AudioResult ChannelGroup::SetVolume(float newVolume) {
    core.Record({AudioCall::SetGroupVolume, name, 0, "", newVolume});
    if (!std::isfinite(newVolume)) {
        return AudioResult::InvalidParameter;
    }
    volume = newVolume;
    ApplyToMixer();
    return AudioResult::Ok;
}

AudioResult ChannelGroup::AddDsp(int index, Dsp* dsp) {
    core.Record({AudioCall::AddDsp, name, 0, "", static_cast<float>(index)});
    return dsp != nullptr ? AudioResult::Ok : AudioResult::InvalidHandle;
}

}  // namespace Platform
