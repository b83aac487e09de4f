#pragma once

#include <cstdint>

#include "support/EventData.hpp"

namespace Mivra {

class CodeLocation;
class ExecutableState;
class Function;

// Where execution stands: sent on a state as "EnterFunction", "ExitFunction", "OpcodePreStep"
// and "OpcodePostStep" while the state's debug events are on.
class OpcodeEvent : public EventData {
public:
    ExecutableState* State = nullptr;
    Function* CalledFunction = nullptr;
    int32_t ProgramCounter = -1;
    // The frame base's distance from the start of the state's script stack.
    uint32_t FrameStackOffset = 0;
    // Null when the program counter has no location.
    const CodeLocation* Location = nullptr;
};

}  // namespace Mivra
