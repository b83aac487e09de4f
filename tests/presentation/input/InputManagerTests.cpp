/*
 * Drives the input manager frame by frame from a scripted source of keys and pads, and checks both
 * its answers to queries and the messages it sends. A test sets the source, calls Frame, and then
 * reads the log, where it expects the messages of that one frame only. Pads are found by scans, so
 * those needed from the first frame on must be connected before Start. Keys and buttons send a
 * message each while in use, whereas the sticks and triggers of a pad share one axis message.
 */
#include "InputTestSupport.hpp"

#include "platform/os/Random.hpp"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace InputTest;
using namespace Platform;

using Lines = std::vector<std::string>;

class InputManagerTest : public InputFixture {
protected:
    // Pads plugged in before this are found by the first scan.
    void Start() { ASSERT_TRUE(input.Initialize()); }

    // As a member of the derived class, the manager is built after the base fixture and destroyed
    // before it.
    InputManager input;
};

TEST_F(InputManagerTest, AKeyHeldForThreeFramesIsTriggeredHeldHeldThenReleased) {
    Start();
    struct Step {
        bool down;
        const char* message;  // null when the frame sends none
        bool isDown, isTriggered, isReleased;
    };
    // 'A' has the code 65. Triggered and released last one frame each: the frame after the release
    // sends nothing and answers false to every query.
    const Step steps[] = {
        {true, "key 65 triggered", true, true, false},
        {true, "key 65 held", true, false, false},
        {true, "key 65 held", true, false, false},
        {false, "key 65 released", false, false, true},
        {false, nullptr, false, false, false},
    };
    for (const Step& step : steps) {
        source.SetKeyDown('A', step.down);
        Frame(input);
        // The whole list is compared, so an extra message fails the step as well.
        EXPECT_EQ(log.order, step.message != nullptr ? Lines{step.message} : Lines{});
        EXPECT_EQ(input.IsKeyDown('A'), step.isDown);
        EXPECT_EQ(input.IsKeyTriggered('A'), step.isTriggered);
        EXPECT_EQ(input.IsKeyReleased('A'), step.isReleased);
        // The any-key query follows the trigger only; a key that is merely held does not count.
        EXPECT_EQ(input.IsAnyKeyTriggered(), step.isTriggered);
    }
}

TEST_F(InputManagerTest, KeyMessagesCarryTheFrameTimeAndFollowThePadMessagesInKeyOrder) {
    source.SetPadConnected(0, true);
    Start();
    source.SetPad(0, {.wButtons = XINPUT_GAMEPAD_A});
    // The keys are pressed in the order Z, 1, A but reported by rising code: 1, 65, 90.
    source.SetKeyDown('Z', true);
    source.SetKeyDown(0x01, true);
    source.SetKeyDown('A', true);
    Frame(input, 0.02f);
    EXPECT_EQ(log.order, (Lines{"pad 0 button 0 triggered", "key 1 triggered", "key 65 triggered", "key 90 triggered"}));
    ASSERT_EQ(log.keys.size(), 3u);
    EXPECT_EQ(log.keys[0].type, KeyboardMessageType);
    EXPECT_EQ(log.keys[0].frameTime, 0.02f);
}

TEST_F(InputManagerTest, AButtonHeldForThreeFramesIsTriggeredHeldHeldThenReleased) {
    source.SetPadConnected(1, true);
    Start();
    struct Step {
        bool down;
        bool triggered, held, released;
    };
    const Step steps[] = {{true, true, false, false}, {true, false, true, false}, {true, false, true, false}, {false, false, false, true}};
    for (const Step& step : steps) {
        // The left stick is pushed fully right the whole time: button messages carry the sticks.
        source.SetPad(1, {.wButtons = step.down ? XINPUT_GAMEPAD_B : uint16_t{0}, .bLeftTrigger = 200, .sThumbLX = 32767});
        Frame(input, 0.02f);
        ASSERT_EQ(log.pads.size(), 2u) << "one button message, then the axis message";
        const GamepadMessage& message = log.pads[0];
        EXPECT_EQ(message.type, GamepadMessageType);
        EXPECT_EQ(message.frameTime, 0.02f);
        EXPECT_EQ(message.pad, 1);
        EXPECT_EQ(message.button, ButtonB);
        EXPECT_FALSE(message.paused);
        EXPECT_EQ(message.triggered, step.triggered);
        EXPECT_EQ(message.held, step.held);
        EXPECT_EQ(message.released, step.released);
        EXPECT_NEAR(message.leftStickX, 1.0f, 1e-6f);
        EXPECT_EQ(message.leftStickY, 0.0f);
        EXPECT_EQ(message.leftTrigger, 0.0f) << "button messages carry no triggers";
        EXPECT_EQ(message.rightTrigger, 0.0f);
        // The stick is in use, yet its state reads idle here: button messages carry stick
        // positions, while the states travel only in the axis message.
        EXPECT_EQ(message.leftStickState, AxisIdle);
        EXPECT_EQ(message.rightStickState, AxisIdle);
        EXPECT_EQ(message.leftTriggerState, AxisIdle);
        EXPECT_EQ(message.rightTriggerState, AxisIdle);
        EXPECT_EQ(log.pads[1].button, AxisMessageButton);

        EXPECT_EQ(input.IsButtonDown(1, ButtonB), step.down);
        EXPECT_EQ(input.IsButtonTriggered(1, ButtonB), step.triggered);
        EXPECT_EQ(input.IsButtonReleased(1, ButtonB), step.released);
    }
    // The button was already released in the last step, so it stays silent now; the axes report
    // their own release one frame later.
    source.SetPad(1, {});
    Frame(input);
    EXPECT_EQ(log.order, Lines{"pad 1 axes"}) << "only the sticks and trigger letting go";
}

TEST_F(InputManagerTest, ButtonsHeldTogetherSendOneMessageEachInButtonIndexOrder) {
    source.SetPadConnected(0, true);
    Start();
    source.SetPad(0, {.wButtons = XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_X});
    Frame(input);
    // Up stays pressed, X is let go and A is new, which gives one message of each sort in the same
    // frame.
    source.SetPad(0, {.wButtons = XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_A});
    Frame(input);
    EXPECT_EQ(log.order, (Lines{"pad 0 button 0 triggered", "pad 0 button 1 released", "pad 0 button 10 held"}));
    for (const GamepadMessage& message : log.pads) {
        // The three flags are added as 0 or 1, so a sum of 1 means that exactly one is set.
        EXPECT_EQ(message.triggered + message.held + message.released, 1) << "button " << message.button;
    }
}

TEST_F(InputManagerTest, EveryPadsButtonMessagesComeBeforeAnyAxisMessage) {
    source.SetPadConnected(0, true);
    source.SetPadConnected(1, true);
    Start();
    // The stick at -20000 and the trigger at 255 are both beyond their dead zones, so each pad
    // owes a button message and an axis message. Going through one pad completely before the next
    // would put "pad 0 axes" second.
    source.SetPad(0, {.wButtons = XINPUT_GAMEPAD_START, .sThumbRY = -20000});
    source.SetPad(1, {.wButtons = XINPUT_GAMEPAD_Y, .bRightTrigger = 255});
    Frame(input);
    EXPECT_EQ(log.order, (Lines{"pad 0 button 7 triggered", "pad 1 button 3 triggered", "pad 0 axes", "pad 1 axes"}));
}

TEST_F(InputManagerTest, DeadZonesAreRadialAndTriggersKeepTheirRawValueAbove30) {
    struct Case {
        XINPUT_GAMEPAD raw;
        Vec2 left, right;
        float leftTrigger, rightTrigger;
    };
    const float diagonal = std::sqrt(0.5f);
    // Past the dead zone a stick starts again from 0: 7850 on the left gives (7850 - 7849) /
    // (32767 - 7849) = 1 / 24918, about 4.01e-5, and 8690 on the right gives 1 / (32767 - 8689).
    // The length is capped at 1, so a full diagonal gives 0.7071 on each axis. Since the length
    // counts and not the single axis, 5550 on both axes is 7848.9 and still inside.
    const Case cases[] = {
        {{.sThumbLX = 7849}, {0, 0}, {0, 0}, 0, 0},
        {{.sThumbLX = 5550, .sThumbLY = -5550}, {0, 0}, {0, 0}, 0, 0},  // magnitude just under 7849
        {{.sThumbLX = 7850}, {4.0131632e-5f, 0}, {0, 0}, 0, 0},
        {{.sThumbLX = 32767, .sThumbLY = 32767}, {diagonal, diagonal}, {0, 0}, 0, 0},
        {{.sThumbLX = -32768, .sThumbLY = -32768}, {-diagonal, -diagonal}, {0, 0}, 0, 0},
        {{.sThumbLY = -32768}, {0, -1}, {0, 0}, 0, 0},
        {{.sThumbRX = 8689}, {0, 0}, {0, 0}, 0, 0},
        {{.sThumbRX = 8690}, {0, 0}, {4.1531690e-5f, 0}, 0, 0},
        {{.sThumbRX = -32767, .sThumbRY = 32767}, {0, 0}, {-diagonal, diagonal}, 0, 0},
        {{.bLeftTrigger = 30, .bRightTrigger = 31}, {0, 0}, {0, 0}, 0, 31},
        {{.bLeftTrigger = 255, .bRightTrigger = 1}, {0, 0}, {0, 0}, 255, 0},
    };
    source.SetPadConnected(0, true);
    for (const Case& c : cases) {
        // Each case gets its own manager. With a shared one, an axis used in the previous case
        // would send its release now, and the cases that expect no message would fail.
        InputManager fresh;
        ASSERT_TRUE(fresh.Initialize());
        source.SetPad(0, c.raw);
        Frame(fresh);
        // Names the raw values in a failure, as all cases run through the same checks.
        const std::string where = "raw " + std::to_string(c.raw.sThumbLX) + " " + std::to_string(c.raw.sThumbLY) + " " +
                                  std::to_string(c.raw.sThumbRX) + " " + std::to_string(c.raw.sThumbRY) + " " +
                                  std::to_string(c.raw.bLeftTrigger) + " " + std::to_string(c.raw.bRightTrigger);
        const Vec2 left = fresh.GetStickPosition(0, 0);
        const Vec2 right = fresh.GetStickPosition(0, 1);
        EXPECT_NEAR(left.x, c.left.x, 1e-6f) << where;
        EXPECT_NEAR(left.y, c.left.y, 1e-6f) << where;
        EXPECT_NEAR(right.x, c.right.x, 1e-6f) << where;
        EXPECT_NEAR(right.y, c.right.y, 1e-6f) << where;
        // A manager without earlier frames sends an axis message only if at least one value is
        // left after the dead zones.
        const bool active = c.left.x != 0 || c.left.y != 0 || c.right.x != 0 || c.right.y != 0 || c.leftTrigger != 0 || c.rightTrigger != 0;
        ASSERT_EQ(log.pads.size(), active ? 1u : 0u) << where;
        if (active) {
            // Triggers are not scaled to 0 to 1: a raw 31 arrives as 31, while 30 is cut to 0.
            EXPECT_EQ(log.pads[0].leftTrigger, c.leftTrigger) << where;
            EXPECT_EQ(log.pads[0].rightTrigger, c.rightTrigger) << where;
        }
    }
}

TEST_F(InputManagerTest, SticksAndTriggersMoveThroughTriggeredHeldReleasedAndIdle) {
    source.SetPadConnected(0, true);
    Start();
    struct Step {
        XINPUT_GAMEPAD raw;
        bool sent;
        AxisState leftStick, rightStick, leftTrigger, rightTrigger;
    };
    // One axis that is not idle is enough for a message, and the message then carries all four
    // states. In the fifth step the stick is already idle, but the trigger's release still has to
    // be sent.
    const Step steps[] = {
        {{.sThumbLX = 7000}, false, AxisIdle, AxisIdle, AxisIdle, AxisIdle},  // inside the dead zone
        {{.sThumbLX = 20000}, true, AxisTriggered, AxisIdle, AxisIdle, AxisIdle},
        {{.bRightTrigger = 100, .sThumbLX = 20000}, true, AxisHeld, AxisIdle, AxisIdle, AxisTriggered},
        {{.bRightTrigger = 100}, true, AxisReleased, AxisIdle, AxisIdle, AxisHeld},
        {{}, true, AxisIdle, AxisIdle, AxisIdle, AxisReleased},
        {{}, false, AxisIdle, AxisIdle, AxisIdle, AxisIdle},
    };
    for (const Step& step : steps) {
        source.SetPad(0, step.raw);
        Frame(input);
        ASSERT_EQ(log.pads.size(), step.sent ? 1u : 0u);
        // Down covers both triggered and held, so it is already false in the frame that reports
        // the release.
        EXPECT_EQ(input.IsStickDown(0, 0), step.leftStick == AxisTriggered || step.leftStick == AxisHeld);
        EXPECT_EQ(input.IsStickTriggered(0, 0), step.leftStick == AxisTriggered);
        EXPECT_EQ(input.IsStickReleased(0, 0), step.leftStick == AxisReleased);
        EXPECT_EQ(input.IsTriggerDown(0, 1), step.rightTrigger == AxisTriggered || step.rightTrigger == AxisHeld);
        EXPECT_EQ(input.IsTriggerTriggered(0, 1), step.rightTrigger == AxisTriggered);
        EXPECT_EQ(input.IsTriggerReleased(0, 1), step.rightTrigger == AxisReleased);
        // Without a message there is nothing more to compare; the queries above are checked in
        // those steps too.
        if (!step.sent) {
            continue;
        }
        const GamepadMessage& message = log.pads[0];
        EXPECT_EQ(message.button, AxisMessageButton);
        EXPECT_FALSE(message.triggered || message.held || message.released);
        EXPECT_EQ(message.leftStickState, step.leftStick);
        EXPECT_EQ(message.rightStickState, step.rightStick);
        EXPECT_EQ(message.leftTriggerState, step.leftTrigger);
        EXPECT_EQ(message.rightTriggerState, step.rightTrigger);
        // On release the raw value is already 0, so the message that reports the release carries a
        // trigger value of 0.
        EXPECT_EQ(message.rightTrigger, step.raw.bRightTrigger);
    }
}

TEST_F(InputManagerTest, PadsArePickedUpByTheNextScanAndKeepTheirLastStateWhenPulledOut) {
    Start();
    // Connected only after the scan made by Start, so the manager does not know this pad yet.
    source.SetPadConnected(1, true);
    source.SetPad(1, {.wButtons = XINPUT_GAMEPAD_A, .sThumbLY = 32767});
    // Three frames of 1 s add up to 3 s, which is not yet more than 3; the fourth one makes it 4
    // s.
    for (int second = 0; second < 3; ++second) {
        Frame(input, 1.0f);
        EXPECT_TRUE(log.order.empty()) << "not scanned again before more than 3 seconds";
        EXPECT_FALSE(input.IsControllerActive(1));
    }
    Frame(input, 1.0f);
    EXPECT_TRUE(input.IsControllerActive(1)) << "the scan after 4 seconds finds it";

    Frame(input);
    // The button was down during the scan as well, but it counts as triggered only now: the frame
    // with the scan marks the pad, and the next one reads it.
    EXPECT_EQ(log.order, (Lines{"pad 1 button 0 triggered", "pad 1 axes"}));

    source.SetPadConnected(1, false);
    source.SetPad(1, {});
    for (int frame = 0; frame < 2; ++frame) {
        Frame(input);
        // With the pad gone its last reading stays in force, so the button goes on as held and the
        // axes keep sending, although the source has been cleared.
        EXPECT_EQ(log.order, (Lines{"pad 1 button 0 held", "pad 1 axes"}));
    }
    EXPECT_TRUE(input.IsControllerActive(1));
    EXPECT_TRUE(input.IsButtonDown(1, ButtonA));
    EXPECT_NEAR(input.GetStickPosition(1, 0).y, 1.0f, 1e-6f);

    // The other pads were never connected and must not pick up anything from pad 1.
    for (const int pad : {0, 2, 3}) {
        EXPECT_FALSE(input.IsControllerActive(pad));
        EXPECT_FALSE(input.IsButtonDown(pad, ButtonA));
        EXPECT_EQ(input.GetStickPosition(pad, 0).y, 0.0f);
    }
}

TEST_F(InputManagerTest, ButtonMessagesTellWhetherTheGameIsPausedAndAxisMessagesNever) {
    source.SetPadConnected(0, true);
    Start();
    // A button and a stick together, so that the frame sends both kinds of message and their
    // paused flags can be compared.
    source.SetPad(0, {.wButtons = XINPUT_GAMEPAD_START, .sThumbLX = -32768});
    Paused = true;
    Frame(input);
    ASSERT_EQ(log.pads.size(), 2u) << "gamepad messages get through while paused";
    EXPECT_TRUE(log.pads[0].paused);
    EXPECT_FALSE(log.pads[1].paused);
    // The manager keeps the pause state that its latest update saw, and the next update overwrites
    // it.
    EXPECT_TRUE(input.pausedAtUpdate);
    Paused = false;
    Frame(input);
    EXPECT_FALSE(log.pads[0].paused);
    EXPECT_FALSE(input.pausedAtUpdate);
}

TEST_F(InputManagerTest, RandomTestPressesOneButtonAtATimeInGameplayLevelsOnly) {
    source.SetPadConnected(0, true);
    source.SetPad(0, {.wButtons = XINPUT_GAMEPAD_B});
    // Switched on before Start, because the scan itself behaves differently in this mode, as the
    // read count of 0 shows.
    input.ToggleRandomInput();
    Start();
    EXPECT_EQ(source.PadReadCount(0), 0) << "the scan marks pad 0 without reading it";
    EXPECT_TRUE(input.IsControllerActive(0));

    // In a menu level the pads are read as usual.
    Frame(input);
    EXPECT_EQ(log.order, Lines{"pad 0 button 2 triggered"});
    // Kept for comparison: if the count is unchanged after the random phase, the pads were not
    // read during it.
    const int readsInMenus = source.PadReadCount(0);

    // In a gameplay level a new button every 0.25 s, never Back or Start; pads are not read.
    GameState = GameplayState;
    // A fixed seed makes the run repeatable, so whether 200 draws reach every allowed button does
    // not vary from run to run.
    Platform::srand(1);
    std::set<int> chosen;
    int previousButton = ButtonB;
    for (int draw = 0; draw < 200; ++draw) {
        // Two frames of 0.125 s make up one period of 0.25 s. Both numbers are exact in binary, so
        // the sums do not drift away from the period over 200 rounds.
        Frame(input, 0.125f);
        int down = -1;
        for (int button = 0; button < GamepadButtonCount; ++button) {
            if (input.IsButtonDown(0, button)) {
                EXPECT_EQ(down, -1) << "only one button at a time";
                down = button;
            }
        }
        // If no button were down, -1 would go into the set and fail the comparison after the loop.
        chosen.insert(down);
        Frame(input, 0.125f);
        EXPECT_TRUE(input.IsButtonDown(0, down)) << "held for 0.25 s";
        previousButton = down;
    }
    // Indices 6 and 7, Back and Start, are missing from the fourteen; the other twelve have all
    // been chosen.
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(source.PadReadCount(0), readsInMenus);

    // While paused no new button is chosen.
    Paused = true;
    // Six frames are 0.75 s, three times the usual period, and the last button chosen stays down
    // throughout.
    for (int frame = 0; frame < 6; ++frame) {
        Frame(input, 0.125f);
        EXPECT_TRUE(input.IsButtonDown(0, previousButton));
    }
    Paused = false;

    // The source still holds B on pad 0 from the beginning of the test, so B shows up as soon as
    // the pad is read again.
    input.ToggleRandomInput();
    Frame(input);
    EXPECT_TRUE(input.IsButtonDown(0, ButtonB)) << "switched off, pad 0 is read again";
}

TEST_F(InputManagerTest, QueriesOutsideTheirRangesAreFalse) {
    // Everything is pressed on every pad and key, so a false answer below can come only from the
    // range check and not from an idle input.
    for (uint32_t pad = 0; pad < XUSER_MAX_COUNT; ++pad) {
        source.SetPadConnected(pad, true);
        source.SetPad(pad, {.wButtons = 0xFFFF, .bLeftTrigger = 255, .bRightTrigger = 255, .sThumbLX = 32767, .sThumbRX = 32767});
    }
    for (int key = 0; key < 256; ++key) {
        source.SetKeyDown(key, true);
    }
    Start();
    Frame(input);
    // The highest valid key, pad, button and side all answer true, which fixes the upper ends of
    // the ranges.
    EXPECT_TRUE(input.IsKeyDown(255));
    EXPECT_TRUE(input.IsButtonDown(3, ButtonRightThumb));
    EXPECT_TRUE(input.IsStickDown(3, 1));
    EXPECT_TRUE(input.IsTriggerDown(3, 1));
    for (const int key : {-1, 256, 1000}) {
        EXPECT_FALSE(input.IsKeyDown(key) || input.IsKeyTriggered(key) || input.IsKeyReleased(key)) << "key " << key;
    }
    for (const int pad : {-1, 4, 100}) {
        EXPECT_FALSE(input.IsControllerActive(pad)) << "pad " << pad;
        EXPECT_FALSE(input.IsButtonDown(pad, ButtonA) || input.IsButtonTriggered(pad, ButtonA) || input.IsButtonReleased(pad, ButtonA));
        EXPECT_FALSE(input.IsStickDown(pad, 0) || input.IsStickTriggered(pad, 0) || input.IsStickReleased(pad, 0));
        EXPECT_FALSE(input.IsTriggerDown(pad, 0) || input.IsTriggerTriggered(pad, 0) || input.IsTriggerReleased(pad, 0));
        // A pad out of range reads as centred, although every real stick is pushed fully to the
        // right.
        EXPECT_EQ(input.GetStickPosition(pad, 0).x, 0.0f);
    }
    // Valid buttons are 0 to 13, so 14 is the first index past the end.
    for (const int button : {-1, 14, 16}) {
        EXPECT_FALSE(input.IsButtonDown(0, button) || input.IsButtonTriggered(0, button)) << "button " << button;
    }
    for (const int side : {-1, 2}) {
        EXPECT_FALSE(input.IsStickDown(0, side) || input.IsStickTriggered(0, side)) << "stick " << side;
        EXPECT_FALSE(input.IsTriggerDown(0, side) || input.IsTriggerTriggered(0, side)) << "trigger " << side;
    }
    // Unlike the stick queries above, which refuse side 2, reading the position accepts any number
    // for the side.
    EXPECT_GT(input.GetStickPosition(0, 7).x, 0.9f) << "any stick other than 0 is the right one";
}

}  // namespace
