#pragma once

#include "support/EventData.hpp"
#include "support/String.hpp"

namespace Mivra {

class CodeLocation;
class Debugger;
class ExecutableState;

// Raised on the Debugger itself as "DebuggerPause" when a pause begins, "DebuggerPauseUpdate"
// on every pass of the pause loop and "DebuggerResume" when the pause ends; one event serves the
// whole pause.
class DebuggerEvent : public EventData {
public:
    Debugger* RaisingDebugger = nullptr;
    ExecutableState* State = nullptr;
    // Where execution stopped.
    const CodeLocation* Location = nullptr;
};

namespace DebuggerEventName {
const Vorn::String& Pause();
const Vorn::String& PauseUpdate();
const Vorn::String& Resume();
}  // namespace DebuggerEventName

}  // namespace Mivra
