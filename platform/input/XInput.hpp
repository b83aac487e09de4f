#pragma once

#include <cstdint>

namespace Platform {

// The state of one pad: its buttons as a bit mask, two triggers and two sticks (y grows upwards).
struct XINPUT_GAMEPAD {
    uint16_t wButtons = 0;
    uint8_t bLeftTrigger = 0;   // 0 released .. 255 fully pressed
    uint8_t bRightTrigger = 0;  // 0 released .. 255 fully pressed
    int16_t sThumbLX = 0;
    int16_t sThumbLY = 0;
    int16_t sThumbRX = 0;
    int16_t sThumbRY = 0;

    friend bool operator==(const XINPUT_GAMEPAD&, const XINPUT_GAMEPAD&) = default;
};
static_assert(sizeof(XINPUT_GAMEPAD) == 12);

// One read of a pad.
struct XINPUT_STATE {
    uint32_t dwPacketNumber = 0;  // changes whenever the pad's state has changed since the last read
    XINPUT_GAMEPAD Gamepad;
};
static_assert(sizeof(XINPUT_STATE) == 16);

// The button bits of XINPUT_GAMEPAD::wButtons.
constexpr uint16_t XINPUT_GAMEPAD_DPAD_UP = 0x0001;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
constexpr uint16_t XINPUT_GAMEPAD_START = 0x0010;
constexpr uint16_t XINPUT_GAMEPAD_BACK = 0x0020;
constexpr uint16_t XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
constexpr uint16_t XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
constexpr uint16_t XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
constexpr uint16_t XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
constexpr uint16_t XINPUT_GAMEPAD_A = 0x1000;
constexpr uint16_t XINPUT_GAMEPAD_B = 0x2000;
constexpr uint16_t XINPUT_GAMEPAD_X = 0x4000;
constexpr uint16_t XINPUT_GAMEPAD_Y = 0x8000;

// The number of pads, numbered 0 to 3.
constexpr uint32_t XUSER_MAX_COUNT = 4;

// Results of XInputGetState.
constexpr uint32_t ERROR_SUCCESS = 0;
constexpr uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;

// Starts the pads when enable is true. The game never disables them, so false changes nothing.
void XInputEnable(bool enable);

// Reads pad userIndex into state and returns ERROR_SUCCESS; when no pad answers at that number
// (any number above 3 included), returns ERROR_DEVICE_NOT_CONNECTED and leaves state as it was.
// A pad plugged in takes the lowest free number the next time that number is read, and keeps it
// until it is unplugged.
uint32_t XInputGetState(uint32_t userIndex, XINPUT_STATE* state);

}  // namespace Platform
