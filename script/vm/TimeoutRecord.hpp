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

}  // namespace Mivra
