#pragma once

#include <cstdint>

namespace Mivra {

// The object of the script type Random: a linear congruential generator whose every draw
// gives a number from 0 to 32767.
struct Random {
    // The generator state, advanced by every draw.
    uint32_t State;
    // What the generator was last seeded with.
    uint32_t Seed;
};

}  // namespace Mivra
