/*
 * Checks how pad and key messages become the runner's moves, shots, slides and pauses. Each test
 * builds a message, sends it through the dispatcher, and reads the result at once from the player,
 * its body or a log of the messages sent in reply. After set-up no frame passes, apart from three
 * in the key test, so neither physics nor polled input disturbs the values. Player and body fields
 * are often preset to odd numbers, which tells a value that was written from one left alone.
 */
#include "PlayerTestSupport.hpp"

#include "gameplay/menus/MenuMessage.hpp"
#include "engine/messages/PlayerTriggerMessage.hpp"
#include "gameplay/actions/AngleFunctions.hpp"
#include "gameplay/components/PlayerControllerListener.hpp"
#include "gameplay/components/PlayerKeyboardListener.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/input/GamepadMessage.hpp"
#include "presentation/input/KeyboardMessage.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace PlayerTest;

// Keeps a line for every player-trigger and menu message.
class TriggerAndMenuLog : public MessageListener {
public:
    explicit TriggerAndMenuLog(std::vector<std::string>& lines) : lines(lines) {}
    // The log is registered for two types only, so whatever is not a player trigger can be cast to
    // a menu message. Coordinates pass through std::to_string and are therefore compared to six
    // decimals.
    void OnMessage(const Message* message) override {
        if (message->type == PlayerTriggerMessageType) {
            const auto& trigger = *static_cast<const PlayerTriggerMessage*>(message);
            lines.push_back("trigger " + std::to_string(trigger.x) + " " + std::to_string(trigger.y));
        } else {
            lines.push_back("menu " + std::to_string(static_cast<const MenuMessage*>(message)->subtype));
        }
    }

private:
    // Refers to the fixture's own vector, which outlives the registration: TearDown clears the
    // dispatcher before the fixture's members are destroyed.
    std::vector<std::string>& lines;
};

// The runner standing on the "Flat" level, fed messages straight through the dispatcher.
class PlayerInputListenerTest : public PlayerFixture {
protected:
    void SetUp() override {
        // Must come first: it creates the pools, the factory and the input that StartLevel needs.
        PlayerFixture::SetUp();
        StartLevel("Flat");
        // In play a camera event grants this; set directly, it lets the firing tests shoot without
        // one.
        player->canShoot = true;
        auto* log = new TriggerAndMenuLog(sent);
        // One listener takes both types, so the lines keep the order in which messages of
        // different kinds were sent.
        MessageDispatcher::Instance->Register(PlayerTriggerMessageType, log);
        MessageDispatcher::Instance->Register(MenuMessageType, log);
    }

    static GamepadMessage Axes(float leftX, float leftY, int32_t leftState, int32_t pad = 0) {
        GamepadMessage message;
        message.pad = pad;
        message.leftStickX = leftX;
        message.leftStickY = leftY;
        message.leftStickState = leftState;
        return message;
    }

    static GamepadMessage Button(int32_t button, bool triggered, bool held, bool released) {
        GamepadMessage message;
        message.button = button;
        message.triggered = triggered;
        message.held = held;
        message.released = released;
        return message;
    }

    static void Send(const Message& message) { MessageDispatcher::Instance->Send(&message); }

    static void SendKey(int32_t key, int32_t state) {
        KeyboardMessage message;
        message.virtualKey = key;
        message.state = state;
        Send(message);
    }

    // Where the standing runner interacts: one unit above its feet, which its box reaches 1.8
    // units below its middle.
    std::string TriggerAtRunner() const {
        // Standing at 24.8, the runner triggers at 24.8 - 1.8 + 1.0 = 24.0.
        return "trigger " + std::to_string(Translation().x) + " " + std::to_string(Translation().y - 1.8f + 1.0f);
    }

    std::vector<std::string> sent;
};

TEST_F(PlayerInputListenerTest, TheLeftStickSetsTheSpeedModifierBetweenItsBoundsOutsideTheDeadZone) {
    const struct {
        float x;
        int32_t state;
        float modifier;
        float velocityX;  // what the stick leaves in the body's velocity, from 99
    } cases[] = {
        {-1.0f, AxisHeld, 0.5f, -RunSpeed},
        {-0.5f, AxisHeld, (-0.5f + 1.0f) * 1.0526316f * 0.5f + 0.5f, -RunSpeed},
        {-0.05f, AxisHeld, 1.0f, 99.0f},
        {0.05f, AxisTriggered, 1.0f, 99.0f},
        {0.5f, AxisTriggered, (0.5f - 1.0f) * 1.0526316f * 0.5f + 1.5f, RunSpeed},
        {1.0f, AxisHeld, 1.5f, RunSpeed},
        {1.0f, AxisIdle, 1.0f, 99.0f},  // a button message carries the stick at rest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " state " << c.state);
        // Neither 99 nor 7 can come from the stick. In the dead zone the velocity keeps its 99
        // while the modifier is still written back to 1.
        body->Velocity.x = 99.0f;
        player->speedModifier = 7.0f;
        Send(Axes(c.x, 0.0f, c.state));
        EXPECT_EQ(player->speedModifier, c.modifier);
        EXPECT_EQ(body->Velocity.x, c.velocityX);
    }
}

TEST_F(PlayerInputListenerTest, OnlyMessagesOfItsOwnPadWhileInControlAndUnpausedReachThePlayer) {
    // Every message that gets through writes the modifier, even a button message, whose resting
    // stick sets it to 1. A surviving 7 therefore proves that the message was turned away.
    const auto unchanged = [this](const GamepadMessage& message, const char* why) {
        player->speedModifier = 7.0f;
        Send(message);
        EXPECT_EQ(player->speedModifier, 7.0f) << why;
    };
    unchanged(Axes(-1.0f, 0.0f, AxisHeld, 1), "another pad");
    input->pausedAtUpdate = true;
    unchanged(Axes(-1.0f, 0.0f, AxisHeld), "paused when the input was read");
    input->pausedAtUpdate = false;
    player->hasControl = false;
    unchanged(Axes(-1.0f, 0.0f, AxisHeld), "no control");
    player->hasControl = true;

    // A hand's grip stops triggered messages only.
    player->GetOwner()->grabClaimed = true;
    unchanged(Button(ButtonA, true, false, false), "triggered while held by a hand");
    // A held button passes the grip, and its resting stick replaces the 7 with 1.
    Send(Button(ButtonA, false, true, false));
    EXPECT_EQ(player->speedModifier, 1.0f);

    player->SetControllerNumber(1);
    Send(Axes(-1.0f, 0.0f, AxisHeld, 1));
    EXPECT_EQ(player->speedModifier, 0.5f);
}

TEST_F(PlayerInputListenerTest, LettingTheStickGoStopsTheRunAndTheSlide) {
    Send(Button(ButtonB, true, false, false));
    ASSERT_TRUE(player->sliding);
    ASSERT_TRUE(player->tileMapCollision->Small);
    body->Velocity.x = 5.0f;
    // A released stick differs from an idle one: idle leaves the velocity as it was, released sets
    // it to zero.
    Send(Axes(0.0f, 0.0f, AxisReleased));
    EXPECT_EQ(body->Velocity.x, 0.0f);
    EXPECT_FALSE(player->sliding);
    EXPECT_FALSE(player->tileMapCollision->Small);
}

// A stick at (0.1, -0.1) is too close to rest to aim, so the shot follows the sign of the runner's
// x scale. At (0, 0.5) the angle is a quarter turn and the shot goes up. Expected velocities use
// the same Taylor functions as the aiming, since the comparison is for equality and std::cos could
// differ in the last digits.
TEST_F(PlayerInputListenerTest, TheRightTriggerFiresAlongAPushedStickOtherwiseStraightAhead) {
    const struct {
        float stickX;
        float stickY;
        float scaleX;
        Vec2 velocity;
    } cases[] = {
        {0.1f, -0.1f, 1.0f, {LaserSpeed, 0.0f}},
        {0.0f, 0.0f, -1.0f, {-LaserSpeed, 0.0f}},
        {0.0f, 0.5f, 1.0f, {TaylorCos(std::atan2(0.5f, 0.0f)) * LaserSpeed, TaylorSin(std::atan2(0.5f, 0.0f)) * LaserSpeed}},
        {-0.6f, 0.3f, 1.0f, {TaylorCos(std::atan2(0.3f, -0.6f)) * LaserSpeed, TaylorSin(std::atan2(0.3f, -0.6f)) * LaserSpeed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick (" << c.stickX << ", " << c.stickY << ")");
        player->GetOwner()->GetTransform()->Scale.x = c.scaleX;
        // The cooldown counts up from the last shot, so 1.0 is well past the 0.25 interval and the
        // previous case cannot block this one.
        player->laserCooldown = 1.0f;
        // Must be asked for before firing, because afterwards the pool would offer a different
        // shot.
        LaserBeam* shot = NextShot();
        // The idle state keeps the stick from steering, yet its position still aims the shot.
        GamepadMessage message = Axes(c.stickX, c.stickY, AxisIdle);
        message.rightTriggerState = AxisTriggered;
        Send(message);
        ASSERT_TRUE(shot->IsFlying());
        EXPECT_EQ(shot->GetOwner()->rigidBody->Velocity, c.velocity);
    }
}

TEST_F(PlayerInputListenerTest, PadButtonsJumpInteractSteerPauseAndLeave) {
    Send(Button(ButtonA, true, false, false));
    EXPECT_EQ(player->GetJumpState(), PlayerController::VariableRise);
    Send(Button(ButtonA, false, false, true));
    EXPECT_EQ(player->GetJumpState(), PlayerController::Airborne);

    Send(Button(ButtonX, true, false, false));
    // Holding X must not interact again, so the log has a single line.
    Send(Button(ButtonX, false, true, false));
    EXPECT_EQ(sent, std::vector<std::string>{TriggerAtRunner()});

    Send(Button(ButtonDpadLeft, false, true, false));
    EXPECT_EQ(body->Velocity.x, -RunSpeed);
    Send(Button(ButtonDpadRight, true, false, false));
    EXPECT_EQ(body->Velocity.x, RunSpeed);
    Send(Button(ButtonDpadRight, false, false, true));
    EXPECT_EQ(body->Velocity.x, 0.0f);

    sent.clear();
    Send(Button(ButtonStart, true, false, false));
    EXPECT_TRUE(Paused);
    EXPECT_EQ(sent, (std::vector<std::string>{"menu 3", "menu 1"}));
    Send(Button(ButtonBack, true, false, false));
    EXPECT_FALSE(player->exploded) << "a paused game takes no pad messages";

    Paused = false;
    // Read before the body explodes, since the flush below destroys the owner and only its slot
    // can be checked then.
    const int id = player->GetOwner()->GetId();
    Send(Button(ButtonBack, true, false, false));
    EXPECT_TRUE(player->exploded);
    // Exploding only queues the object for destruction; with no frame running, the queue has to be
    // emptied by hand.
    factory->FlushDestroyQueue();
    EXPECT_EQ(factory->GetObjects()[id], nullptr);
}

TEST_F(PlayerInputListenerTest, KeysSteerJumpAndSlideTheRunner) {
    SendKey(0x25, KeyHeld);  // Left
    EXPECT_EQ(body->Velocity.x, -RunSpeed);
    // A key acts like a stick pushed fully to its side: 0.5 to the left, 1.5 to the right, and 1
    // again on release.
    EXPECT_EQ(player->speedModifier, 0.5f);
    SendKey('D', KeyTriggered);
    EXPECT_EQ(body->Velocity.x, RunSpeed);
    EXPECT_EQ(player->speedModifier, 1.5f);
    SendKey('D', KeyReleased);
    EXPECT_EQ(body->Velocity.x, 0.0f);
    EXPECT_EQ(player->speedModifier, 1.0f);

    auto* box = static_cast<AABB*>(player->GetOwner()->GetComponent(ComponentType::AABB));
    SendKey('S', KeyTriggered);
    EXPECT_TRUE(player->sliding);
    EXPECT_TRUE(player->tileMapCollision->Small);
    // Sliding halves the box from 1.8 to 0.9, and letting go of either down key restores it.
    EXPECT_EQ(box->HalfHeight, 0.9f);
    SendKey(0x28, KeyReleased);  // Down
    EXPECT_FALSE(player->sliding);
    EXPECT_EQ(box->HalfHeight, 1.8f);

    SendKey('W', KeyTriggered);
    EXPECT_EQ(player->GetJumpState(), PlayerController::VariableRise);
    // The down key is ignored only off the ground, so the jump needs a few frames to lift the
    // runner clear of the floor.
    Run(3);
    ASSERT_FALSE(player->IsOnGround());
    SendKey(0x26, KeyReleased);  // Up
    EXPECT_EQ(player->GetJumpState(), PlayerController::Airborne);
    // Down in the air does nothing, not even when it comes up.
    player->sliding = true;
    // The slide was set by hand, so a release that was acted on would show by clearing it.
    SendKey('S', KeyReleased);
    EXPECT_TRUE(player->sliding);
    EXPECT_EQ(box->HalfHeight, 1.8f);
}

// Space does both jobs on one press. Enter adds one trigger when pressed and none while held,
// which makes two lines in all.
TEST_F(PlayerInputListenerTest, SpaceFiresAndInteractsEnterInteracts) {
    LaserBeam* shot = NextShot();
    SendKey(0x20, KeyTriggered);
    EXPECT_TRUE(shot->IsFlying());
    SendKey(0x0D, KeyTriggered);
    SendKey(0x0D, KeyHeld);
    EXPECT_EQ(sent, (std::vector<std::string>{TriggerAtRunner(), TriggerAtRunner()}));
}

// The release is remembered rather than dropped, or the runner would run on with no key down. Any
// later key message settles it, even Q, which steers nothing, and the second Q shows that the stop
// is used up.
TEST_F(PlayerInputListenerTest, ASteeringKeyLetGoDuringAPauseStopsTheRunAtTheFirstKeyAfterIt) {
    body->Velocity.x = RunSpeed;
    Paused = true;
    SendKey(0x27, KeyReleased);  // Right
    SendKey('W', KeyTriggered);
    EXPECT_EQ(body->Velocity.x, RunSpeed);
    EXPECT_EQ(player->GetJumpState(), PlayerController::Grounded) << "nothing else happens while paused";

    Paused = false;
    SendKey('Q', KeyHeld);
    EXPECT_EQ(body->Velocity.x, 0.0f);
    body->Velocity.x = RunSpeed;
    SendKey('Q', KeyHeld);
    EXPECT_EQ(body->Velocity.x, RunSpeed) << "once";
}

TEST_F(PlayerInputListenerTest, ANullMessageIsReported) {
    messages.clear();
    // Called directly because the dispatcher helper takes a reference and cannot pass null. The
    // reports arrive through the message box sink set up by the base fixture.
    PlayerControllerListener(player->GetOwner(), player, 0).OnMessage(nullptr);
    PlayerKeyboardListener(player->GetOwner(), player).OnMessage(nullptr);
    EXPECT_EQ(messages, (std::vector<std::string>{"PlayerControllerListener got a null message? What?",
                                                  "PlayerKeyboardListener got a null message? What?"}));
}

}  // namespace
