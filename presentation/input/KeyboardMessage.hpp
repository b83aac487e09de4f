#pragma once

#include "engine/messages/Message.hpp"

#include <cstdint>

// A key between the previous frame and this one.
enum KeyState : int32_t {
    KeyHeld = 0,       // down now and before
    KeyReleased = 1,   // up now, down before
    KeyTriggered = 2,  // down now, up before
};

// A key or mouse button that is down this frame or came up this frame.
struct KeyboardMessage : Message {
    KeyboardMessage() : Message{KeyboardMessageType} {}

    float frameTime = 0.0f;  // the dt of this frame's input update, in seconds
    int32_t virtualKey = 0;  // the Windows virtual-key number, 0-255
    int32_t state = KeyHeld;
};
