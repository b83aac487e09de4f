/*
 * Each name is built on its first use and then shared, so the pause loop can raise its event
 * repeatedly without rebuilding text.
 */
#include "script/debugger/DebuggerEvent.hpp"

namespace Mivra::DebuggerEventName {

const Vorn::String& Pause() {
    static const Vorn::String name("DebuggerPause");
    return name;
}

const Vorn::String& PauseUpdate() {
    static const Vorn::String name("DebuggerPauseUpdate");
    return name;
}

const Vorn::String& Resume() {
    static const Vorn::String name("DebuggerResume");
    return name;
}

}  // namespace Mivra::DebuggerEventName
