#pragma once

#include <cstdint>

namespace Platform {

// The bit of GetAsyncKeyState's result that is set while the key is held.
constexpr uint16_t AsyncKeyDownBit = 0x8000;

// The state of the key or mouse button with the Windows virtual-key number virtualKey: bit 15
// (AsyncKeyDownBit) is set while it is held, every other bit is clear. Numbers outside 0-255
// and keys the platform cannot read are never held. The keys are those of the game's window:
// without a focused window no key is held.
int16_t GetAsyncKeyState(int virtualKey);

}  // namespace Platform
