#pragma once

#include "platform/input/XInput.hpp"

#include <cstdint>

namespace Platform {

// Windows virtual-key numbers run from 0 to 255.
constexpr int VirtualKeyCount = 256;

// Where key, mouse-button and pad reads come from: the devices, or a source a test drives.
class InputSource {
public:
    virtual ~InputSource() = default;

    // True while the key or mouse button with the virtual-key number (0-255) is held.
    virtual bool IsKeyDown(int virtualKey) = 0;
    // Makes the pads ready to be read; reading a pad also does it.
    virtual void StartPads() = 0;
    // Fills state with pad (0-3) and returns ERROR_SUCCESS, or returns ERROR_DEVICE_NOT_CONNECTED
    // and leaves state as it was.
    virtual uint32_t ReadPad(uint32_t pad, XINPUT_STATE& state) = 0;
};

// The source every read goes to: the one last installed, else the devices.
InputSource& CurrentInputSource();

// Sends every later read to source (the devices when it is null) and returns the source that
// was installed before (null for the devices).
InputSource* SetInputSource(InputSource* source);

}  // namespace Platform
