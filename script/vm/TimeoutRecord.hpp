#pragma once

#include <cstdint>

namespace Mivra {

// One running budget of the time-out stack of a state.
struct TimeoutRecord {
    // The limit of a lifted time-out: about 71 000 years.
    static constexpr int64_t LiftedLimit = 0x7FFFFFFFFFFFE;

    // The budget in milliseconds.
    int64_t Limit = 0;
    // Milliseconds charged to the block so far.
    int64_t Elapsed = 0;
};

// A host's bound on all the script code of one run, whatever time-out blocks that code opens: the
// time-out at Index of the state's time-outs, which the host pushes before the run and pops after
// it, is charged at every time-out check besides the innermost one, and counts as spent once Ends
// says that the run is to end; Ends, when there is one, is asked whenever a check charges time.
struct TimeoutBound {
    uint32_t Index = 0;
    bool (*Ends)() = nullptr;
};

}  // namespace Mivra
