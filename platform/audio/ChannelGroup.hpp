#pragma once

#include "platform/audio/AudioResult.hpp"

#include <string>

namespace Platform {

class CoreSystem;
class Dsp;

// A named group of channels with a volume and a pause. The master group's volume and pause
// apply to everything the system plays; other groups have their own values, but no sound is
// routed through them.
class ChannelGroup {
public:
    ChannelGroup(CoreSystem& core, std::string name, bool master) : core(core), name(std::move(name)), master(master) {}
    ChannelGroup(const ChannelGroup&) = delete;
    ChannelGroup& operator=(const ChannelGroup&) = delete;

    AudioResult SetPaused(bool isPaused);
    // InvalidParameter for a volume that is not a finite number.
    AudioResult SetVolume(float newVolume);
    // Takes the unit into the group at index of its chain; as nothing passes through units,
    // this only checks the unit. InvalidHandle for a null unit.
    AudioResult AddDsp(int index, Dsp* dsp);

private:
    // The master group's values are the mixer's.
    void ApplyToMixer();

    CoreSystem& core;
    std::string name;
    bool master;
    bool paused = false;
    float volume = 1.0f;
};

}  // namespace Platform
