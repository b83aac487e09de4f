#pragma once

#include "engine/messages/Message.hpp"

#include <cstdint>

// The buttons of a pad by index, as messages and queries number them.
enum GamepadButton : int32_t {
    ButtonA = 0,
    ButtonX = 1,
    ButtonB = 2,
    ButtonY = 3,
    ButtonRightShoulder = 4,
    ButtonLeftShoulder = 5,
    ButtonBack = 6,
    ButtonStart = 7,
    ButtonDpadLeft = 8,
    ButtonDpadRight = 9,
    ButtonDpadUp = 10,
    ButtonDpadDown = 11,
    ButtonLeftThumb = 12,
    ButtonRightThumb = 13,
    GamepadButtonCount = 14,
};

// The button index of a message about the sticks and triggers.
inline constexpr int32_t AxisMessageButton = -1;

// A stick or trigger between the previous frame and this one. A stick is active while either
// of its values is not 0, a trigger while its value is not 0.
enum AxisState : int32_t {
    AxisTriggered = 0,  // active now, not before
    AxisHeld = 1,       // active now and before
    AxisIdle = 2,       // active neither now nor before
    AxisReleased = 3,   // not active now, active before
};

// What a pad did this frame: one button that went down, stayed down or came up, or, with
// button AxisMessageButton, its sticks and triggers when any of them is not idle.
struct GamepadMessage : Message {
    GamepadMessage() : Message{GamepadMessageType} {}

    float frameTime = 0.0f;  // the dt of this frame's input update, in seconds
    int32_t pad = 0;         // 0-3
    int32_t button = AxisMessageButton;
    // The game was paused when the message was built; always false in an axis message.
    bool paused = false;
    // The button's state; exactly one is set in a button message, none in an axis message.
    bool triggered = false;
    bool held = false;
    bool released = false;
    // The pad's sticks, -1 to 1 outside the dead zones and 0 inside.
    float leftStickX = 0.0f;
    float leftStickY = 0.0f;
    float rightStickX = 0.0f;
    float rightStickY = 0.0f;
    // The triggers, 0 or 31-255; 0 in a button message.
    float leftTrigger = 0.0f;
    float rightTrigger = 0.0f;
    // Filled in an axis message; AxisIdle in a button message.
    int32_t leftStickState = AxisIdle;
    int32_t rightStickState = AxisIdle;
    int32_t leftTriggerState = AxisIdle;
    int32_t rightTriggerState = AxisIdle;
};
