/*
 * Lets voices progress by the clock when there is no device to ask for sound.
 */
#include "platform/audio/RecordingAudioOutput.hpp"

#include "platform/audio/Mixer.hpp"
#include "platform/os/Clock.hpp"

#include <cmath>

namespace Platform {

RecordingAudioOutput::RecordingAudioOutput(Mixer& mixer) : mixer(mixer), lastUpdate(PerformanceCounter()) {}

void RecordingAudioOutput::Update() {
    const int64_t now = PerformanceCounter();
    // The fraction is carried over: at 44100 Hz, 5 ms are 220.5 frames, so 220 are passed on now
    // and 221 after the next 5 ms.
    pendingFrames += static_cast<double>(now - lastUpdate) * mixer.GetOutputRate() / static_cast<double>(PerformanceFrequency());
    lastUpdate = now;
    const double whole = std::floor(pendingFrames);
    pendingFrames -= whole;
    mixer.Advance(static_cast<size_t>(whole));
}

}  // namespace Platform
