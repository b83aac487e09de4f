#include "platform/input/Keyboard.hpp"
#include "platform/input/XInput.hpp"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

// Tests run without a display: the game window never has the focus, so no key is held, and
// starting the pads must work whether or not a game controller is attached.
TEST(DeviceInputSource, WithoutAFocusedWindowNoKeyIsHeld) {
    for (int key = 0; key < 256; ++key) {
        EXPECT_EQ(GetAsyncKeyState(key), 0) << "virtual key " << key;
    }
}

TEST(DeviceInputSource, PadsStartAndAnswerOrFailCleanly) {
    XInputEnable(true);
    for (uint32_t pad = 0; pad < XUSER_MAX_COUNT; ++pad) {
        XINPUT_STATE state{};
        state.dwPacketNumber = 0xABCD;
        const uint32_t result = XInputGetState(pad, &state);
        if (result == ERROR_DEVICE_NOT_CONNECTED) {
            EXPECT_EQ(state.dwPacketNumber, 0xABCDu) << "pad " << pad;
        } else {
            EXPECT_EQ(result, ERROR_SUCCESS) << "pad " << pad;
        }
    }
    XINPUT_STATE state{};
    EXPECT_EQ(XInputGetState(XUSER_MAX_COUNT, &state), ERROR_DEVICE_NOT_CONNECTED);
}

}  // namespace
