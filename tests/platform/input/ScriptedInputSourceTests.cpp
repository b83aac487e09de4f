/*
 * Checks that keys and pads set on a ScriptedInputSource are what GetAsyncKeyState and
 * XInputGetState report. Constructing a source is enough to make those free functions read from
 * it, and destroying it brings back the previous one, so sources must be nested in scope order.
 */
#include "platform/input/Keyboard.hpp"
#include "platform/input/ScriptedInputSource.hpp"
#include "platform/input/XInput.hpp"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

constexpr XINPUT_GAMEPAD Pressing{.wButtons = XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START, .bLeftTrigger = 31, .bRightTrigger = 255,
                                  .sThumbLX = -32768, .sThumbLY = 32767, .sThumbRX = 9000, .sThumbRY = -1};

TEST(ScriptedInputSource, HeldKeysSetOnlyBit15AndOtherNumbersNeverRead) {
    ScriptedInputSource source;
    source.SetKeyDown('A', true);
    source.SetKeyDown(0x01, true);

    // The cast makes bit 15 compare as a plain bit instead of a sign, and equality also proves the
    // other bits are clear.
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState('A')), AsyncKeyDownBit);
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(0x01)), AsyncKeyDownBit);
    EXPECT_EQ(GetAsyncKeyState('B'), 0);
    // -1 and 256 lie just outside the 256 key numbers.
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    EXPECT_EQ(GetAsyncKeyState(256), 0);

    source.SetKeyDown('A', false);
    EXPECT_EQ(GetAsyncKeyState('A'), 0);
}

TEST(ScriptedInputSource, PadsAnswerOnlyWhilePluggedInAndAFailedReadLeavesTheRecord) {
    ScriptedInputSource source;
    XINPUT_STATE state{};
    // An arbitrary mark that shows whether a failed read wrote to the record.
    state.dwPacketNumber = 77;
    EXPECT_EQ(XInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(state.dwPacketNumber, 77u);

    source.SetPad(1, Pressing);
    source.SetPadConnected(1, true);
    ASSERT_EQ(XInputGetState(1, &state), ERROR_SUCCESS);
    EXPECT_EQ(state.Gamepad, Pressing);
    const uint32_t packet = state.dwPacketNumber;

    // Setting equal contents again must not count as a change; the empty pad set below must.
    source.SetPad(1, Pressing);
    XInputGetState(1, &state);
    EXPECT_EQ(state.dwPacketNumber, packet) << "an unchanged pad keeps its packet number";
    source.SetPad(1, XINPUT_GAMEPAD{});
    XInputGetState(1, &state);
    EXPECT_NE(state.dwPacketNumber, packet);

    source.SetPadConnected(1, false);
    state.Gamepad = Pressing;
    EXPECT_EQ(XInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(state.Gamepad, Pressing);

    EXPECT_EQ(XInputGetState(0, &state), ERROR_DEVICE_NOT_CONNECTED);
    // Failed reads count too: one before plugging in, three while connected and one after
    // unplugging.
    EXPECT_EQ(source.PadReadCount(1), 5);
    EXPECT_EQ(source.PadReadCount(0), 1);
}

TEST(ScriptedInputSource, PadNumbersAboveThreeNeverAnswerAndAreNotRead) {
    ScriptedInputSource source;
    // All pads are connected, so the failures below can only come from the pad number or the null
    // record, and both are refused before the source is asked.
    for (uint32_t pad = 0; pad < XUSER_MAX_COUNT; ++pad) {
        source.SetPadConnected(pad, true);
    }
    XINPUT_STATE state{};
    EXPECT_EQ(XInputGetState(XUSER_MAX_COUNT, &state), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(XInputGetState(0xFFFFFFFFu, &state), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(XInputGetState(0, nullptr), ERROR_DEVICE_NOT_CONNECTED);
    for (uint32_t pad = 0; pad < XUSER_MAX_COUNT; ++pad) {
        EXPECT_EQ(source.PadReadCount(pad), 0);
    }
}

TEST(ScriptedInputSource, DestroyingASourceRestoresTheOneBefore) {
    ScriptedInputSource outer;
    outer.SetKeyDown(0x20, true);
    {
        ScriptedInputSource inner;
        // The inner source starts with no keys held and hides the outer one completely instead of
        // adding to it.
        EXPECT_EQ(GetAsyncKeyState(0x20), 0);
    }
    EXPECT_NE(GetAsyncKeyState(0x20), 0);
}

}  // namespace
