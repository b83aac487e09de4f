#include "script/vm/OpcodeEvent.hpp"

#include "script/types/Function.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

void SendOpcodeEvent(const CallFrame& frame, const Vorn::String& name, int32_t locationCounter) {
    ExecutableState* state = frame.State;
    if (state->FindDelegateList(name) == nullptr) return;
    OpcodeEvent event;
    event.State = state;
    event.CalledFunction = frame.CalledFunction;
    event.ProgramCounter = frame.ProgramCounter;
    event.FrameStackOffset = static_cast<uint32_t>(frame.StackBase - state->GetStackStart());
    const NodeLocation* location = frame.CalledFunction->GetNodeLocation(locationCounter);
    event.Location = location != nullptr ? &state->EventLocations.Of(*location) : nullptr;
    EventSend(state, name, &event);
}

}  // namespace Mivra
