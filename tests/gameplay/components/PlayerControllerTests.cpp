#include "PlayerTestSupport.hpp"

#include "gameplay/components/LaserBeam.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "support/EventHandler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace PlayerTest;
using Platform::XINPUT_GAMEPAD_A;
using Platform::XINPUT_GAMEPAD_B;

// Only marks its slot as taken, as the components of other objects that the player recognises.
class MarkerComponent : public IComponent {
public:
    MarkerComponent(int typeId, IEntity* owner) : IComponent(typeId, owner, "component", true) {}
    bool Initialize() override { return true; }
};

class PlayerControllerTest : public PlayerFixture {
protected:
    // Presses A, holds it for the frames, lets go, and returns how high the runner's feet rose
    // above the floor.
    float JumpHeight(int heldFrames) {
        const float start = Translation().y;
        float top = start;
        SetButtons(XINPUT_GAMEPAD_A);
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == heldFrames) {
                SetButtons(0);
            }
            Frame();
            top = std::max(top, Translation().y);
        }
        return top - start;
    }

    IEntity* MakeMarkedObject(int slot) {
        IEntity* object = new (AllocateEntity()) IEntity(factory->GetObjectCount(), {}, {}, {1.0f, 1.0f, 1.0f}, "Untagged", "Marked", true);
        object->AddComponent(slot, new MarkerComponent(slot, object));
        factory->AddObject(object);
        return object;
    }

    bool& Setting(const char* name) {
        bool* value = nullptr;
        settings->GetBool(name, value);
        return *value;
    }
};

TEST_F(PlayerControllerTest, AHeldJumpRisesForTheVariableTimeAndThenFliesOnAndReleasingEarlyCutsIt) {
    StartLevel("Flat");
    // Held: the rise speed for the variable jump time, then a free flight from that speed.
    const float rise = VariableJumpPower * JumpVelocity;
    const float fullHeight = rise * VariableJumpTime + rise * rise / (2.0f * -Gravity);
    EXPECT_NEAR(JumpHeight(60), fullHeight, rise * FrameTime);
    Run(60);

    // Let go after 3 frames: the jump velocity at that moment, then a free flight from it.
    const float cutHeight = rise * 3.0f * FrameTime + JumpVelocity * JumpVelocity / (2.0f * -Gravity);
    EXPECT_NEAR(JumpHeight(3), cutHeight, rise * FrameTime);
    EXPECT_LT(cutHeight, fullHeight - 3.0f);
}

TEST_F(PlayerControllerTest, TheVariableRiseHoldsItsSpeedUntilTheTimeIsUpOrTheButtonComesUp) {
    StartLevel("Flat");
    SetButtons(XINPUT_GAMEPAD_A);
    Frame();
    EXPECT_EQ(player->GetJumpState(), PlayerController::VariableRise);
    EXPECT_EQ(player->jumpsLeft, 1);
    // Each frame gives the body the rise speed again before the physics step takes gravity off.
    Run(5);
    EXPECT_EQ(player->GetJumpState(), PlayerController::VariableRise);
    EXPECT_EQ(body->Velocity.y, VariableJumpPower * JumpVelocity + Gravity * FrameTime);

    SetButtons(0);
    input->Update(FrameTime);
    EXPECT_EQ(player->GetJumpState(), PlayerController::Airborne);
    EXPECT_EQ(body->Velocity.y, JumpVelocity);
}

TEST_F(PlayerControllerTest, WithoutTheVariableHeightATakeOffIsTwoAndAQuarterJumpVelocitiesAndAirborne) {
    Setting("Variable Jump Height Enabled") = false;
    StartLevel("Flat");
    player->Jump();
    EXPECT_EQ(body->Velocity.y, 2.26f * JumpVelocity);
    EXPECT_EQ(player->GetJumpState(), PlayerController::Airborne);
    // The release has nothing to end.
    player->EndVariableJump();
    EXPECT_EQ(body->Velocity.y, 2.26f * JumpVelocity);
}

TEST_F(PlayerControllerTest, ASecondJumpInTheAirUsesTheLastJumpAndLandingRefillsThem) {
    StartLevel("Flat");
    player->Jump();
    Run(20);
    player->Jump();
    EXPECT_EQ(body->Velocity.y, 18.0f);  // the thrust
    EXPECT_EQ(player->jumpsLeft, 0);
    Run(5);
    const float velocity = body->Velocity.y;
    player->Jump();
    EXPECT_EQ(body->Velocity.y, velocity) << "no jumps are left";

    Run(120);
    EXPECT_EQ(player->GetJumpState(), PlayerController::Grounded);
    EXPECT_EQ(player->jumpsLeft, 2);
}

TEST_F(PlayerControllerTest, AJumpShortlyAfterRunningOffALedgeStillTakesOffLaterNoneIsPossible) {
    const struct {
        int framesAfterLeaving;
        bool takesOff;
    } cases[] = {{6, true}, {12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesAfterLeaving);
        StartLevel("Ledge");
        while (player->IsOnGround() || Translation().y >= StandingHeight - 0.01f) {
            Frame();
        }
        Run(c.framesAfterLeaving - 1);
        player->Jump();
        if (c.takesOff) {
            EXPECT_EQ(player->GetJumpState(), PlayerController::VariableRise);
            EXPECT_EQ(player->jumpsLeft, 1);
        } else {
            // Still Grounded: a second jump does not apply either.
            EXPECT_EQ(player->GetJumpState(), PlayerController::Grounded);
            EXPECT_EQ(player->jumpsLeft, 2);
            player->Jump();
            EXPECT_EQ(player->GetJumpState(), PlayerController::Grounded);
            EXPECT_LT(body->Velocity.y, 0.0f);
        }
        factory->UnloadLevel();
        physics->Shutdown();
    }
}

TEST_F(PlayerControllerTest, RunningIntoAWallStopsTheRunner) {
    StartLevel("Obstacles");
    // A debris tile at head height begins at x 20; the runner's probe reaches 2 units ahead.
    Run(60 * 5);
    EXPECT_FALSE(player->exploded);
    EXPECT_GE(Translation().x, 18.0f);
    EXPECT_LE(Translation().x, 18.0f + RunSpeed * 1.5f * FrameTime);
}

TEST_F(PlayerControllerTest, AMarkerTileAheadBurstsTheBodyAtOnce) {
    StartLevel("Crash");
    IEntity* owner = player->GetOwner();
    const int id = owner->GetId();
    while (factory->GetObjects()[id] != nullptr && Translation().x < 20.0f) {
        Frame();
    }
    EXPECT_EQ(factory->GetObjects()[id], nullptr);
}

TEST_F(PlayerControllerTest, BelowHeight21TheBodyHasFallenOutOfTheLevel) {
    StartLevel("Flat");
    Translation().y = 21.0f;
    player->Update(FrameTime);
    EXPECT_FALSE(player->exploded);
    Translation().y = 20.99f;
    player->Update(FrameTime);
    EXPECT_TRUE(player->exploded);
    EXPECT_FALSE(player->hasControl);

    StartLevel("Ledge");
    const int id = player->GetOwner()->GetId();
    Run(60 * 4);
    EXPECT_EQ(factory->GetObjects()[id], nullptr) << "ran off the ledge and fell";
}

TEST_F(PlayerControllerTest, AKillZoneHidesTheBodyAndRestartsTheLevelOneAndAHalfSecondsLater) {
    StartLevel("Flat");
    IEntity* zone = MakeMarkedObject(ComponentType::KillPlayer);
    player->OnCollision(zone);
    EXPECT_FALSE(player->alive);
    EXPECT_FALSE(player->GetOwner()->IsVisible());
    player->Jump();
    EXPECT_EQ(player->GetJumpState(), PlayerController::Grounded) << "the dead do not jump";

    for (int frame = 0; frame < 90; ++frame) {
        player->Update(FrameTime);
    }
    EXPECT_EQ(GameState, GameplayState);
    player->Update(0.02f);
    EXPECT_EQ(GameState, LevelChangeState);
}

TEST_F(PlayerControllerTest, PlatformsAndLandingObjectsEndAJumpOnlyAfterTheTakeOffMoment) {
    StartLevel("Flat");
    player->Jump();
    IEntity* platform = MakeMarkedObject(ComponentType::MovingPlatform);
    player->OnCollision(platform);
    EXPECT_EQ(player->GetJumpState(), PlayerController::VariableRise) << "touching at take-off";
    player->jumpTimer = 0.05f;
    player->OnCollision(platform);
    EXPECT_EQ(player->GetJumpState(), PlayerController::OnPlatform);
    EXPECT_EQ(player->jumpTimer, 0.0f);

    player->jumpState = PlayerController::Airborne;
    player->jumpTimer = 0.05f;
    player->OnCollision(MakeMarkedObject(ComponentType::DestroyOnActivate));
    EXPECT_EQ(player->GetJumpState(), PlayerController::Grounded);
}

// Past the floor's end stand a crate, a lift and a spawner, each with its top level with the
// floor. The runner stands on each where the tiles would hold it on the floor, its box's bottom on
// the box's top, until long past the time it may still jump after leaving the ground, and jumps
// from it as high as from the floor.
TEST_F(PlayerControllerTest, TheRunnerJumpsFromEveryKindOfBoxItStandsOn) {
    StartLevel("Boxes");
    // It stands still on each box.
    player->autoRun = false;
    const float floorJump = JumpHeight(10);
    ASSERT_GT(floorJump, 4.0f);
    for (const char* name : {"Crate", "Lift", "Spawner"}) {
        SCOPED_TRACE(name);
        const std::vector<IEntity*> boxes = ObjectsNamed(name);
        ASSERT_EQ(boxes.size(), 1u);
        const float x = boxes.front()->GetTransform()->Translation.x;
        Translation().x = x;
        Translation().y = StandingHeight;
        body->Position = {x, StandingHeight};
        body->Velocity = {};
        Run(30);
        ASSERT_NEAR(Translation().y, StandingHeight, 0.06f) << "standing on it";
        EXPECT_NEAR(JumpHeight(10), floorJump, 0.1f);
    }
}

TEST_F(PlayerControllerTest, SlidingOverSolidGroundRaisesOneDustCloudThatStaysBehindWhenTheSlideEnds) {
    StartLevel("Flat");
    testing::internal::CaptureStdout();
    SetButtons(XINPUT_GAMEPAD_B);
    Run(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "how often does this happen\n");
    EXPECT_TRUE(player->sliding);
    EXPECT_TRUE(player->tileMapCollision->Small);
    ParticleEmitter* dust = player->slideDust;
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->GetOwner(), player->GetOwner());
    EXPECT_EQ(dust->settings.xOffset, 1.0f);
    EXPECT_EQ(dust->settings.yOffset, -1.0f);
    EXPECT_TRUE(dust->settings.killImmediately);

    SetButtons(0);
    Frame();
    EXPECT_FALSE(player->sliding);
    EXPECT_FALSE(player->tileMapCollision->Small);
    EXPECT_EQ(player->slideDust, nullptr);
    // The cloud fades where the slide ended instead of jumping to the origin.
    EXPECT_EQ(dust->GetOwner(), nullptr);
    EXPECT_EQ(dust->settings.lifespan, 0.1f);
    EXPECT_GT(dust->position.x, 4.0f);
    EXPECT_NEAR(dust->position.y, SlidingHeight, 0.01f);
}

// The debris tile at head height in "Obstacles" spans x 19 to 21 and y 25 to 27, two units above
// the floor: sliding, the runner's box is half as high and passes under it. Let go under it, it
// slides on until its whole standing box is clear of the tile, and never stands inside it.
TEST_F(PlayerControllerTest, ASlideUnderALowTileLastsUntilThereIsRoomToStand) {
    StartLevel("Obstacles");
    constexpr float TileLeft = 19.0f;
    constexpr float TileRight = 21.0f;
    constexpr float TileBottom = 25.0f;
    const auto boxTop = [this] { return body->Position.y + body->GetColliderReach().y; };
    const auto underTheTile = [this] { return std::fabs(body->Position.x - (TileLeft + TileRight) / 2.0f) < 1.0f + body->GetColliderReach().x; };
    while (Translation().x < TileLeft - 2.0f) {
        Frame();
    }
    SetButtons(XINPUT_GAMEPAD_B);
    Frame();
    ASSERT_TRUE(player->sliding);
    EXPECT_NEAR(Translation().y, SlidingHeight, 0.01f);
    while (Translation().x < TileLeft + 0.5f) {
        ASSERT_LE(boxTop(), TileBottom + 0.001f);
        Frame();
    }
    SetButtons(0);
    int frames = 0;
    for (; frames < 120 && Translation().x < TileRight + 2.0f; ++frames) {
        Frame();
        if (underTheTile()) {
            ASSERT_TRUE(player->sliding) << "at x " << Translation().x;
            ASSERT_LE(boxTop(), TileBottom + 0.001f) << "at x " << Translation().x;
        }
    }
    ASSERT_LT(frames, 120) << "stuck at x " << Translation().x;
    EXPECT_FALSE(player->sliding);
    EXPECT_NEAR(Translation().y, StandingHeight, 0.01f);
}

TEST_F(PlayerControllerTest, ADustCloudThatRanOutWhileSlidingIsReplacedAndNeverTouchedAgain) {
    StartLevel("Flat");
    testing::internal::CaptureStdout();
    SetButtons(XINPUT_GAMEPAD_B);
    Frame();
    ASSERT_NE(player->slideDust, nullptr);
    // Its lifespan is over: the factory destroys it in its next update.
    player->slideDust->Active = false;
    Run(2);
    SetButtons(0);
    Frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "how often does this happen\nhow often does this happen\n");
    EXPECT_EQ(player->slideDust, nullptr);
    player->Explode();
}

TEST_F(PlayerControllerTest, ShotsFireAtMostOncePerIntervalWhileTheCameraAllowsIt) {
    StartLevel("Flat");
    player->FireLaserStraight(true);
    EXPECT_TRUE(ObjectsNamed("SoulBlast_Core").size() == PlayerController::LaserPoolSize);
    const auto flying = [this] {
        const std::vector<IEntity*> shots = ObjectsNamed("SoulBlast_Core");
        return std::count_if(shots.begin(), shots.end(), [](IEntity* shot) {
            return static_cast<LaserBeam*>(shot->GetComponent(ComponentType::LaserBeam))->IsFlying();
        });
    };
    EXPECT_EQ(flying(), 0) << "the camera has not allowed shooting";

    IEntity* camera = factory->FindObjectByName("Camera");
    Mivra::EventData event;
    Mivra::EventSend(camera, Vorn::String("CanShoot"), &event);
    player->FireLaserStraight(true);
    EXPECT_EQ(flying(), 1);
    Run(14);  // 0.233 s
    player->FireLaserStraight(true);
    EXPECT_EQ(flying(), 1) << "within the firing interval";
    Run(1);
    player->FireLaserStraight(false);
    EXPECT_EQ(flying(), 2);

    Mivra::EventSend(camera, Vorn::String("CantShoot"), &event);
    Run(20);
    player->FireLaserStraight(true);
    EXPECT_EQ(flying(), 2);
}

TEST_F(PlayerControllerTest, FifteenShotsCanFlyAtOnceAndARefusedShotStillRestartsTheCooldown) {
    float* interval = nullptr;
    settings->GetFloat("Laser Firing Speed", interval);
    StartLevel("Flat");
    player->canShoot = true;
    *interval = 0.0f;
    LaserBeam* shot = nullptr;
    for (int i = 0; i < PlayerController::LaserPoolSize; ++i) {
        player->FireLaser(0.5f);
    }
    EXPECT_FALSE(player->TakeLaserShot(shot)) << "all fifteen are out";

    *interval = 0.1f;
    player->laserCooldown = 1.0f;
    player->FireLaser(0.5f);
    EXPECT_EQ(player->laserCooldown, 0.0f);
}

TEST_F(PlayerControllerTest, AFadeTintsTheShotsFiredWhileAndAfterItRuns) {
    StartLevel("Flat");
    player->canShoot = true;
    player->FadeColorTo({255.0f, 0.0f, 0.0f, 1.0f});
    Run(70);
    player->FireLaserStraight(true);
    LaserBeam* next = nullptr;
    ASSERT_TRUE(player->TakeLaserShot(next));
    // The first shot of the pool was fired; the second is the one just taken.
    const std::vector<IEntity*> shots = ObjectsNamed("SoulBlast_Core");
    const Vec4 colour = shots.front()->sprite->GetColor();
    EXPECT_EQ(colour.x, 255.0f);
    EXPECT_EQ(colour.y, 0.0f);
    EXPECT_EQ(colour.z, 0.0f);
}

}  // namespace
