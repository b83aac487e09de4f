#pragma once

#include "platform/audio/EventInstance.hpp"

// The one playing sound of whoever embeds it (an emitter, a door): the volume and pitch its
// next play starts with, the instance last played into it, and whether a looping event was
// played into it since it was last stopped.
struct SoundPlayState {
    float volume = 1.0f;
    float pitch = 1.0f;
    Platform::EventInstance instance;
    bool looping = false;
};
