#pragma once

#include "platform/audio/AudioResult.hpp"

#include <cstdint>

namespace Platform {

// The kinds of sound effect units a system makes; the number is the one callers pass.
enum class DspType : int32_t {
    Fft = 29,  // a spectrum analyser
};

// A sound effect unit. It can be made, switched on and added to a channel group, but it is not
// part of the mixing: nothing passes through it.
class Dsp {
public:
    AudioResult GetActive(bool& isActive) const {
        isActive = active;
        return AudioResult::Ok;
    }
    AudioResult SetActive(bool isActive) {
        active = isActive;
        return AudioResult::Ok;
    }

private:
    bool active = false;
};

}  // namespace Platform
