/*
 * Installs itself as the current input source for as long as it lives and answers reads from
 * arrays that the setters fill. Nested instances must be destroyed in reverse order of
 * construction, since each one reinstates the source it replaced.
 */
#include "platform/input/ScriptedInputSource.hpp"

namespace Platform {

ScriptedInputSource::ScriptedInputSource() : previousSource(SetInputSource(this)) {}

ScriptedInputSource::~ScriptedInputSource() { SetInputSource(previousSource); }

void ScriptedInputSource::SetKeyDown(int virtualKey, bool down) { keysDown[virtualKey] = down; }

void ScriptedInputSource::SetPadConnected(uint32_t pad, bool connected) { padsConnected[pad] = connected; }

void ScriptedInputSource::SetPad(uint32_t pad, const XINPUT_GAMEPAD& gamepad) {
    XINPUT_STATE& state = pads[pad];
    // Setting the state the pad already has leaves the packet number alone, so callers see no
    // change.
    if (!(state.Gamepad == gamepad)) {
        state.Gamepad = gamepad;
        ++state.dwPacketNumber;
    }
}

bool ScriptedInputSource::IsKeyDown(int virtualKey) { return keysDown[virtualKey]; }

void ScriptedInputSource::StartPads() {}

uint32_t ScriptedInputSource::ReadPad(uint32_t pad, XINPUT_STATE& state) {
    ++padReads[pad];
    if (!padsConnected[pad]) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    state = pads[pad];
    return ERROR_SUCCESS;
}

}  // namespace Platform
