#pragma once

#include <cstdint>

#include "support/EventData.hpp"
#include "support/String.hpp"

namespace Mivra {

class CallFrame;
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

// Sends an OpcodeEvent for the frame where it stands on its state under the name, when listeners
// are connected under it; the location is the one of locationCounter.
void SendOpcodeEvent(const CallFrame& frame, const Vorn::String& name, int32_t locationCounter);

}  // namespace Mivra
