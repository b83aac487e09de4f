#include "script/vm/OpcodeEvent.hpp"

#include "script/types/Function.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/EventDelegateList.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

void SendOpcodeEvent(const CallFrame& frame, const Vorn::String& name, int32_t locationCounter) {
    ExecutableState* state = frame.State;
    // The one lookup of the name; the state's names and its listeners' share their text's node,
    // so that it compares no characters.
    EventDelegateList* listeners = state->FindDelegateList(name);
    if (listeners == nullptr) return;
    OpcodeEvent event;
    event.State = state;
    event.CalledFunction = frame.CalledFunction;
    event.ProgramCounter = frame.ProgramCounter;
    event.FrameStackOffset = static_cast<uint32_t>(frame.StackBase - state->GetStackStart());
    std::optional<NodeLocation> location = frame.CalledFunction->GetNodeLocation(locationCounter);
    event.Location = location ? &state->EventLocations.Of(*location) : nullptr;
    listeners->Send(&event);
}

}  // namespace Mivra
