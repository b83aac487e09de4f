#pragma once

#include <cstdint>

namespace Mivra {

// One running budget of the time-out stack of a state.
struct TimeoutRecord {
    // The budget in milliseconds.
    int64_t Limit = 0;
    // Milliseconds charged to the block so far.
    int64_t Elapsed = 0;
};

}  // namespace Mivra
