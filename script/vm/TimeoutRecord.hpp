#pragma once

#include <cstdint>

namespace Mivra {

// One running budget of the time-out stack of a state: the time-out of a script's timeout block,
// or a host's bound on all the script code that runs while it stands, whatever time-out blocks
// that code opens (ExecutableState::PushBound).
struct TimeoutRecord {
    // The limit of a lifted time-out, and of a bound that only its host ends: about 71 000 years.
    static constexpr int64_t LiftedLimit = 0x7FFFFFFFFFFFE;
    // The limit of a bound that its host has ended: every check finds it run out.
    static constexpr int64_t EndedLimit = -1;

    // The budget in milliseconds.
    int64_t Limit = 0;
    // Milliseconds charged to the block so far.
    int64_t Elapsed = 0;
    // Set for a host's bound: the time-outs below it are not charged while it stands, and a
    // debugger's lifting leaves its limit alone.
    bool IsBound = false;
    // For a bound, asked whenever a check charges time: whether the host ends the script code
    // that runs above the bound; null when only the limit ends it.
    bool (*Ends)() = nullptr;
};

}  // namespace Mivra
