#pragma once

#include <cstdint>

#include "support/EventData.hpp"

namespace Mivra {

class ExecutableState;
class Function;

// Sent on a state as "FatalError" just before the process ends.
class FatalErrorEvent : public EventData {
public:
    // The stack use passed its hard limit.
    static constexpr int32_t HardStackLimit = 2;

    int32_t ErrorCode = 0;
    // The state that sends it, whose calls still stand.
    const ExecutableState* State = nullptr;
    // The function whose call did not fit on the stack; its frame was never pushed.
    Function* CalledFunction = nullptr;
};

}  // namespace Mivra
