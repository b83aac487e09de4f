#pragma once

#include <cstdint>

#include "support/EventData.hpp"

namespace Mivra {

// Sent on a state as "FatalError" just before the process ends.
class FatalErrorEvent : public EventData {
public:
    // The frame count or the stack use passed the hard limits.
    static constexpr int32_t HardStackLimit = 2;

    int32_t ErrorCode = 0;
};

}  // namespace Mivra
