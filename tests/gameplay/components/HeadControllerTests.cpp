#include "LevelObjectTestSupport.hpp"

#include "engine/objects/EntityRef.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/JoinedPlayers.hpp"
#include "gameplay/physics/TileMapCollision.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace LevelObjectTest;
using namespace PlayerTest;
using Platform::XINPUT_GAMEPAD_A;
using Platform::XINPUT_GAMEPAD_B;
using Platform::XINPUT_GAMEPAD_BACK;
using Platform::XINPUT_GAMEPAD_DPAD_LEFT;
using Platform::XINPUT_GAMEPAD_DPAD_RIGHT;
using Platform::XINPUT_GAMEPAD_START;

// The fixture's head settings.
constexpr float HeadJumpVelocity = 12.0f;
constexpr float AutoHopJumpPower = 0.2f;
constexpr float AutoHopLengthModifier = 1.5f;
constexpr float DashSpeed = 20.0f;
constexpr float DashChargeTime = 0.3f;
constexpr float DashTime = 0.2f;

// The level "HeadRun": the head of pad 0 on the floor at x 4, a free runner body of pad 1 at x 16.
class HeadControllerTest : public LevelObjectFixture {
protected:
    void SetUp() override {
        LevelObjectFixture::SetUp();
        Start("HeadRun");
        head = &Component<HeadController>("Head", ComponentType::HeadController);
        headBody = head->GetHeadBody();
        runner = &Component<PlayerController>("Body", ComponentType::PlayerController);
    }

    // Input and the objects' updates of one frame, leaving the body's velocity as the head set it.
    void UpdateObjects() {
        input->Update(FrameTime);
        factory->Update(FrameTime);
    }
    // The rest of the frame: the physics step and the destruction queue.
    void FinishFrame() {
        physics->Step(FrameTime);
        factory->FlushDestroyQueue();
    }
    // Whole frames until the head is in the state, at most limit of them; false if it never was.
    bool RunUntil(int state, int limit = 600) {
        for (int frame = 0; frame < limit && head->GetState() != state; ++frame) {
            Frame();
        }
        return head->GetState() == state;
    }
    // Frames until the head's update has just put it into the state; the frame is not finished.
    bool UpdateUntilEntered(int state, int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            const int before = head->GetState();
            UpdateObjects();
            if (head->GetState() == state && before != state) {
                return true;
            }
            FinishFrame();
        }
        return false;
    }
    // Frames until the head is in the state, then the objects' update of the next frame: the
    // head's first update in that state. The frame is not finished.
    bool UpdateInState(int state, int limit = 600) {
        if (!RunUntil(state, limit)) {
            return false;
        }
        UpdateObjects();
        return true;
    }

    HeadController* head = nullptr;
    RigidBody* headBody = nullptr;
    PlayerController* runner = nullptr;
};

TEST_F(HeadControllerTest, TheHeadHopsByItselfAtTheAutoHopPower) {
    ASSERT_TRUE(UpdateUntilEntered(HeadController::HopUp));
    EXPECT_TRUE(head->IsAutoHopping());
    EXPECT_FLOAT_EQ(headBody->Velocity.y, HeadJumpVelocity * 2.0f * AutoHopJumpPower * 2.994012f);
    // Landing recovers for one update and hops again.
    FinishFrame();
    ASSERT_TRUE(UpdateInState(HeadController::Recovery));
    EXPECT_EQ(head->GetState(), HeadController::Recovery);
    FinishFrame();
    UpdateObjects();
    EXPECT_EQ(head->GetState(), HeadController::Crouch);
}

// With "Head Movement Speed" 3 a hop moves ahead at 1.7964 without steering or with right held
// (rising, times the auto-hop length modifier), 0.8982 with left held, and 1.3473 once the
// steering is let go; never to the left.
TEST_F(HeadControllerTest, SteeringOnlyChangesHowFarTheHeadHops) {
    struct Case {
        const char* what;
        uint16_t held;         // from the start
        bool releaseInFlight;  // let go as the hop starts falling
        float rising;
        float falling;
    };
    const Case cases[] = {
        {"no steering", 0, false, 1.7964074f * AutoHopLengthModifier, 1.7964074f},
        {"right held", XINPUT_GAMEPAD_DPAD_RIGHT, false, 1.7964074f * AutoHopLengthModifier, 1.7964074f},
        {"left held", XINPUT_GAMEPAD_DPAD_LEFT, false, 0.8982037f * AutoHopLengthModifier, 0.8982037f},
        {"right let go", XINPUT_GAMEPAD_DPAD_RIGHT, true, 1.7964074f * AutoHopLengthModifier, 1.3473055f},
    };
    for (const Case& steering : cases) {
        SCOPED_TRACE(steering.what);
        TearDown();
        SetUp();
        SetButtons(steering.held);
        ASSERT_TRUE(UpdateInState(HeadController::HopUp));
        EXPECT_NEAR(headBody->Velocity.x, steering.rising, 1e-5f);
        FinishFrame();
        ASSERT_TRUE(RunUntil(HeadController::HopDown));
        if (steering.releaseInFlight) {
            SetButtons(0);
        }
        UpdateObjects();
        EXPECT_NEAR(headBody->Velocity.x, steering.falling, 1e-5f);
        EXPECT_EQ(head->IsAutoHopping(), !steering.releaseInFlight);
    }
}

TEST_F(HeadControllerTest, TheJetBoostsOncePerFlightAndLandingRefuelsIt) {
    const float jetSpeed = 1.497006f * HeadJumpVelocity;
    ASSERT_TRUE(RunUntil(HeadController::HopUp));
    SetButtons(XINPUT_GAMEPAD_A);
    UpdateObjects();
    EXPECT_FLOAT_EQ(headBody->Velocity.y, jetSpeed);
    EXPECT_EQ(head->GetJetFuel(), 0.0f);
    // A puff of the "Head Jet" template where the head is.
    ASSERT_FALSE(factory->GetParticleEmitters().empty());
    EXPECT_EQ(factory->GetParticleEmitters().back()->settings.lifespan, 0.22455092f);
    FinishFrame();
    SetButtons(0);
    Frame();
    SetButtons(XINPUT_GAMEPAD_A);
    UpdateObjects();
    EXPECT_LT(headBody->Velocity.y, jetSpeed) << "a second press in the same flight";
    FinishFrame();
    SetButtons(0);
    ASSERT_TRUE(UpdateInState(HeadController::Recovery));
    EXPECT_EQ(head->GetJetFuel(), 1.0f);
}

TEST_F(HeadControllerTest, ADashHoldsTheHeadStillThenShootsItAheadOncePerFlight) {
    ASSERT_TRUE(RunUntil(HeadController::HopUp));
    SetButtons(XINPUT_GAMEPAD_B);
    UpdateObjects();
    ASSERT_TRUE(head->IsDashing());
    FinishFrame();
    SetButtons(0);
    // Charging: still for the charge time.
    int charging = 1;
    for (; charging < 100; ++charging) {
        UpdateObjects();
        if (headBody->Velocity.x != 0.0f) {
            break;
        }
        EXPECT_EQ(headBody->Velocity.y, 0.0f);
        FinishFrame();
    }
    EXPECT_NEAR(charging * FrameTime, DashChargeTime, 1.5f * FrameTime);
    // Then ahead at the dash speed times the head's own scale for the dash time.
    EXPECT_FLOAT_EQ(headBody->Velocity.x, DashSpeed * head->GetOwner()->GetTransform()->Scale.x);
    int dashing = 1;
    for (FinishFrame(); head->IsDashing() && dashing < 100; ++dashing) {
        Frame();
    }
    EXPECT_NEAR(dashing * FrameTime, DashTime, 1.5f * FrameTime);
    EXPECT_EQ(head->GetDashCount(), 1);

    // A second dash before landing does nothing; landing re-arms it.
    ASSERT_NE(head->GetState(), HeadController::Recovery);
    SetButtons(XINPUT_GAMEPAD_B);
    Frame();
    EXPECT_FALSE(head->IsDashing());
    SetButtons(0);
    ASSERT_TRUE(UpdateInState(HeadController::Recovery));
    EXPECT_EQ(head->GetDashCount(), 0);
}

TEST_F(HeadControllerTest, StartIsSwallowedInTheFirstUpdateAndThenOpensThePauseMenu) {
    Log(MenuMessageType);
    SetButtons(XINPUT_GAMEPAD_START);
    Frame();
    EXPECT_FALSE(Paused);
    SetButtons(0);
    Frame();
    SetButtons(XINPUT_GAMEPAD_START);
    Frame();
    EXPECT_TRUE(Paused);
    EXPECT_EQ(sent, (std::vector<std::string>{"menu 3", "menu 1"}));

    // The input system saw the game paused at its update: Start does nothing.
    SetButtons(0);
    Frame();
    SetButtons(XINPUT_GAMEPAD_START);
    Frame();
    EXPECT_TRUE(Paused);
    EXPECT_EQ(sent.size(), 2u);

    // Paused during this frame's input, the press closes the menu.
    Paused = false;
    SetButtons(0);
    Frame();
    SetButtons(XINPUT_GAMEPAD_START);
    input->Update(FrameTime);
    Paused = true;
    factory->Update(FrameTime);
    EXPECT_FALSE(Paused);
    EXPECT_EQ(sent.back(), "menu 2");

    // Outside gameplay levels nothing.
    sent.clear();
    GameState = MenuState;
    SetButtons(0);
    Frame();
    SetButtons(XINPUT_GAMEPAD_START);
    Frame();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(Paused);
}

TEST_F(HeadControllerTest, AHeadBelowTheLevelGoesAndLeavesTheGrabTargets) {
    IEntity* object = head->GetOwner();
    const EntityRef headObject(object);
    FactoryAccess::Instance->AddGrabTarget(object);
    // Beyond the end of the floor.
    object->GetTransform()->Translation = {200.0f, 20.9f, 0.0f};
    headBody->UsesGravity = false;
    headBody->Position = {200.0f, 20.9f};
    UpdateObjects();
    FinishFrame();
    EXPECT_EQ(headObject.Get(), nullptr);
    EXPECT_EQ(factory->GetGrabTargets().back(), nullptr);
}

TEST_F(HeadControllerTest, AHeadThatGoesTakesItsChildrenAlong) {
    IEntity* object = head->GetOwner();
    IEntity* part = FactoryAccess::Instance->CreateSpriteObject("Part", "Unit_Square.png", 0.0f, 0.0f, 0.0f, 0xFFFFFFFF, false);
    ASSERT_NE(part, nullptr);
    object->AddChild(part);
    const EntityRef partObject(part);
    FactoryAccess::Instance->DestroyObject(object->GetId());
    FinishFrame();
    EXPECT_EQ(partObject.Get(), nullptr);
}

TEST_F(HeadControllerTest, BackMakesTheHeadsPlayerLeave) {
    PlayersThatHaveJoined = {1, 1, 1, 1};
    const EntityRef headObject(head->GetOwner());
    Frame();
    SetButtons(XINPUT_GAMEPAD_BACK);
    Frame();
    EXPECT_EQ(headObject.Get(), nullptr);
    EXPECT_EQ(PlayersThatHaveJoined, (std::array<int32_t, 4>{0, 1, 1, 1}));
}

TEST_F(HeadControllerTest, AHeadHopsOntoAFreeBodyAndHandsItControlAndItsPad) {
    IEntity* bodyObject = runner->GetOwner();
    IEntity* headObject = head->GetOwner();
    FactoryAccess::Instance->AddGrabTarget(headObject);
    ASSERT_TRUE(RunUntil(HeadController::Docked));
    EXPECT_TRUE(runner->hasControl);
    EXPECT_EQ(runner->headEntity.Get(), headObject);
    EXPECT_EQ(runner->GetControllerNumber(), 0);
    EXPECT_FALSE(static_cast<TileMapCollision*>(headObject->GetComponent(ComponentType::TileMapCollision))->Enabled);
    EXPECT_EQ(factory->GetGrabTargets(), (std::vector<IEntity*>{nullptr, bodyObject}));
    EXPECT_EQ(headBody->Velocity, (Vec2{}));
    // The body fades to pad 0's colour over a second.
    Run(61);
    EXPECT_EQ(runner->tintColor.x, 238.0f);
    EXPECT_EQ(runner->tintColor.y, 43.0f);
    EXPECT_EQ(runner->tintColor.z, 68.0f);

    // Thrown again, it flies until it lands and then hops on.
    runner->ThrowHead();
    EXPECT_EQ(head->GetState(), HeadController::Thrown);
    EXPECT_TRUE(RunUntil(HeadController::Recovery));
}

TEST_F(HeadControllerTest, ABodyWithControlAHeadOrBurstTakesNoHead) {
    IEntity* bodyObject = runner->GetOwner();
    IEntity* otherHead = MakeObject("OtherHead", {});
    const std::function<void()> refusals[] = {
        [&] { runner->hasControl = true; },
        [&] { runner->headEntity = otherHead; },
        [&] { runner->exploded = true; },
    };
    for (const auto& refuse : refusals) {
        runner->hasControl = false;
        runner->headEntity = nullptr;
        runner->exploded = false;
        refuse();
        head->OnCollision(bodyObject);
        EXPECT_NE(head->GetState(), HeadController::Docked);
    }
    runner->hasControl = false;
    runner->headEntity = nullptr;
    runner->exploded = false;
    head->OnCollision(bodyObject);
    EXPECT_EQ(head->GetState(), HeadController::Docked);
}

TEST(HeadControllerColourTest, EachPadHasItsColour) {
    EXPECT_EQ(HeadController::ControllerColour(1).y, 215.0f);
    EXPECT_EQ(HeadController::ControllerColour(3).z, 117.0f);
    const Vec4 none = HeadController::ControllerColour(4);
    EXPECT_EQ(none.x + none.y + none.z + none.w, 0.0f);
}

}  // namespace
