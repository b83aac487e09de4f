#include "LevelObjectTestSupport.hpp"

#include "gameplay/components/mechanisms/DestroyMessage.hpp"
#include "engine/objects/EntityRef.hpp"
#include "engine/levels/LevelGrid.hpp"
#include "gameplay/components/mechanisms/ProximityTriggerMessage.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/TileMapDetection.hpp"
#include "gameplay/components/mechanisms/Door2Trigger.hpp"
#include "gameplay/components/mechanisms/DoorComponent.hpp"
#include "gameplay/components/mechanisms/DoorType2Comp.hpp"
#include "gameplay/components/mechanisms/ExtendBlock.hpp"
#include "gameplay/components/mechanisms/MovingPlatform.hpp"
#include "gameplay/components/mechanisms/PlayerTrigger.hpp"
#include "gameplay/components/mechanisms/ProximityTrigger.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"
#include "gameplay/components/movers/ActionTest.hpp"
#include "gameplay/components/triggers/CollisionActivate.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/TileMapCollision.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace LevelObjectTest;
using PlayerTest::FrameTime;

// The level "Mechanisms" (floor top at y 24): doors at x 10, 20 ("Locked" "True") and 30
// ("Locked" "true"), a heavy door at x 40, a horizontal pacer with "MoveRange" 3 at x 50, a lift
// that starts at its top at (60, 36), a plain platform at x 66, a spawner at (74, 26) growing
// right (toward a tile three cells on) and up (toward the spawner "Relay" at (74, 32), which
// grows up), an action demonstration at (70, 30) and a head of pad 2.
class MechanismTest : public LevelObjectFixture {
protected:
    void SetUp() override {
        LevelObjectFixture::SetUp();
        Start("Mechanisms");
    }

    SwitchComponent& SwitchOf(const std::string& name) { return Component<SwitchComponent>(name, ComponentType::SwitchComponent); }
    float Y(const std::string& name) { return Object(name).GetTransform()->Translation.y; }
    float X(const std::string& name) { return Object(name).GetTransform()->Translation.x; }

    // Runs frames while the condition holds, at most limit; the frames run.
    int RunWhile(const std::function<bool()>& condition, int limit = 1000) {
        int frames = 0;
        for (; frames < limit && condition(); ++frames) {
            Frame();
        }
        return frames;
    }
};

TEST_F(MechanismTest, TheLevelLoaderGivesEachMechanismItsParts) {
    IEntity& door = Object("Door");
    EXPECT_EQ(door.GetTransform()->Translation.y, 22.0f);
    EXPECT_EQ(door.GetTransform()->Scale.x, 2.0f);
    EXPECT_EQ(door.GetTransform()->Scale.y, 5.0f);
    EXPECT_TRUE(door.rigidBody->Static);
    EXPECT_EQ(static_cast<AABB*>(door.GetComponent(ComponentType::AABB))->HalfHeight, 5.0f);
    EXPECT_FALSE(SwitchOf("Door").IsOn());
    EXPECT_EQ(factory->GetGrabTargets().front(), &door);
    EXPECT_FALSE(Component<DoorComponent>("Door", ComponentType::DoorComponent).locked);
    EXPECT_TRUE(Component<DoorComponent>("LockedDoor", ComponentType::DoorComponent).locked);
    EXPECT_FALSE(Component<DoorComponent>("LooseDoor", ComponentType::DoorComponent).locked);

    // The heavy door hangs 5 units up; its hidden trigger zone stands right of it and lower.
    EXPECT_EQ(Y("HeavyDoor"), 27.0f);
    EXPECT_EQ(Object("HeavyDoor").rigidBody->Position.y, 27.0f);
    IEntity& zone = Object("Trigger");
    EXPECT_EQ(zone.GetTransform()->Translation.x, 43.0f);
    EXPECT_EQ(zone.GetTransform()->Translation.y, 22.0f);
    EXPECT_FALSE(zone.IsVisible());
    EXPECT_TRUE(zone.rigidBody->Ghost && zone.rigidBody->Static);
    EXPECT_EQ(Component<DoorType2Comp>("HeavyDoor", ComponentType::DoorType2Comp).GetTrigger(),
              zone.GetComponent(ComponentType::Door2Trigger));

    // "PaceHorizontal" wins over "PaceVertical"; "MoveRange" 3 is a range of 6.
    auto& pacer = Component<MovingPlatform>("Pacer", ComponentType::MovingPlatform);
    EXPECT_EQ(pacer.GetMode(), MovingPlatform::PaceHorizontal);
    EXPECT_EQ(pacer.GetRange(), 6.0f);
    EXPECT_FALSE(Object("Pacer").rigidBody->UsesGravity);
    EXPECT_NE(Object("Pacer").GetComponent(ComponentType::PlayerTrigger), nullptr);
    EXPECT_NE(Object("Pacer").GetComponent(ComponentType::TileMapCollision), nullptr);
    EXPECT_EQ(Component<MovingPlatform>("Lift", ComponentType::MovingPlatform).GetMode(), MovingPlatform::PaceVertical);
    auto& mover = Component<MovingPlatform>("Mover", ComponentType::MovingPlatform);
    EXPECT_EQ(mover.GetMode(), MovingPlatform::MoveRight);
    EXPECT_EQ(mover.GetRange(), 6.0f);
    EXPECT_EQ(mover.GetSpeed(), 4.0f);

    auto& spawner = Component<ExtendBlock>("Spawner", ComponentType::ExtendBlock);
    EXPECT_TRUE(spawner.IsGrowing(ProximityTriggerMessage::Up));
    EXPECT_TRUE(spawner.IsGrowing(ProximityTriggerMessage::Right));
    EXPECT_FALSE(spawner.IsGrowing(ProximityTriggerMessage::Left));
    EXPECT_NE(dynamic_cast<CollisionActivate*>(Object("Spawner").GetComponent(ComponentType::SpawnerActivateSlot)), nullptr);
    EXPECT_NE(Object("Spawner").GetComponent(ComponentType::ProximityTrigger), nullptr);
    EXPECT_NE(Object("Spawner").GetComponent(ComponentType::TileMapDetection), nullptr);
    EXPECT_TRUE(Object("Spawner").rigidBody->Static);

    // The head: a ghost box half its placed size, a body of mass 5, drawn twice as large.
    IEntity& head = Object("Head");
    EXPECT_EQ(Component<HeadController>("Head", ComponentType::HeadController).GetControllerNumber(), 2);
    EXPECT_EQ(head.headController, head.GetComponent(ComponentType::HeadController));
    // Its renderer made it 2 % wider than placed, before the box was taken.
    EXPECT_FLOAT_EQ(static_cast<AABB*>(head.GetComponent(ComponentType::AABB))->HalfWidth, 0.51f);
    EXPECT_TRUE(head.rigidBody->Ghost);
    EXPECT_EQ(head.rigidBody->Mass, 5.0f);
    EXPECT_FLOAT_EQ(head.GetTransform()->Scale.x, 2.04f);
    EXPECT_TRUE(static_cast<TileMapCollision*>(head.GetComponent(ComponentType::TileMapCollision))->Small);
    EXPECT_NE(Object("Demo").GetComponent(ComponentType::ActionTest), nullptr);
}

TEST_F(MechanismTest, ATouchedDoorRisesSevenAndAHalfUnitsAndSinksBackAndCanOpenAgain) {
    auto& door = Component<DoorComponent>("Door", ComponentType::DoorComponent);
    IEntity* crate = MakeObject("Crate", {});
    door.OnCollision(crate);
    EXPECT_TRUE(door.IsOpened());
    const int rising = RunWhile([&] { return SwitchOf("Door").IsOn(); });
    EXPECT_NEAR(rising * FrameTime, 7.5f / 4.0f, 2.0f * FrameTime);
    EXPECT_EQ(Y("Door"), 29.5f);
    EXPECT_EQ(Object("Door").rigidBody->Position.y, 29.5f);
    // Touched again on the way down: nothing restarts.
    Frame();
    door.OnCollision(crate);
    EXPECT_FALSE(SwitchOf("Door").IsOn());
    const int sinking = RunWhile([&] { return door.IsOpened(); });
    EXPECT_NEAR(sinking * FrameTime, 7.5f / 3.0f, 2.0f * FrameTime);
    EXPECT_EQ(Y("Door"), 22.0f);
    door.OnCollision(crate);
    EXPECT_TRUE(SwitchOf("Door").IsOn());
}

TEST_F(MechanismTest, ALockedDoorIgnoresContactsButRisesWhenItsSwitchIsTurnedOn) {
    auto& door = Component<DoorComponent>("LockedDoor", ComponentType::DoorComponent);
    door.OnCollision(MakeObject("Crate", {}));
    Run(30);
    EXPECT_EQ(Y("LockedDoor"), 22.0f);
    SwitchOf("LockedDoor").TurnOn();
    Run(30);
    EXPECT_NEAR(Y("LockedDoor"), 24.0f, 0.01f);
}

TEST_F(MechanismTest, AHeavyDoorCrashesDownFiveUnitsAtTwentyFiveUnitsASecondStoppingTheWall) {
    Log(WallMessageType);
    auto& door = Component<DoorType2Comp>("HeavyDoor", ComponentType::DoorType2Comp);
    door.GetTrigger()->OnCollision(MakeObject("Crate", {}));
    Run(10);
    EXPECT_EQ(Y("HeavyDoor"), 27.0f) << "only a runner sets it off";

    door.GetTrigger()->OnCollision(MakeRunner({}));
    Frame();
    EXPECT_FLOAT_EQ(Y("HeavyDoor"), 27.0f - 25.0f * FrameTime);
    const int falling = 1 + RunWhile([&] { return door.GetSunk() < 5.0f; });
    EXPECT_EQ(falling, 12);  // 12 x 25 / 60 is the first sum of at least 5
    Run(10);
    EXPECT_NEAR(Y("HeavyDoor"), 22.0f, 0.01f);
    EXPECT_EQ(Object("HeavyDoor").rigidBody->Position.y, Y("HeavyDoor"));
    EXPECT_EQ(sent, std::vector<std::string>(12, "wall 1 -1"));
}

// Range 6, speed 4: right while no more than 6 units from home, a quarter second still, back
// left until at or left of home, a quarter second still, and so on.
TEST_F(MechanismTest, AHorizontalPacerTurnsAtBothEndsAfterAQuarterSecond) {
    const float home = X("Pacer");
    RigidBody& body = *Object("Pacer").rigidBody;
    Run(10);
    EXPECT_EQ(X("Pacer"), home) << "switched off";
    EXPECT_TRUE(body.Static);
    SwitchOf("Pacer").Toggle();
    Frame();
    EXPECT_FLOAT_EQ(body.Velocity.x, 4.0f);
    const int out = RunWhile([&] { return !body.Static; });
    EXPECT_GT(X("Pacer") - home, 6.0f);
    EXPECT_LT(X("Pacer") - home, 6.0f + 4.0f * FrameTime + 1e-4f);
    EXPECT_NEAR(out * FrameTime, 6.0f / 4.0f, 3.0f * FrameTime);
    const int paused = RunWhile([&] { return body.Static; });
    EXPECT_NEAR(paused * FrameTime, 0.25f, 1.5f * FrameTime);
    Frame();
    EXPECT_FLOAT_EQ(body.Velocity.x, -4.0f);
    RunWhile([&] { return !body.Static; });
    EXPECT_LE(X("Pacer"), home);
    RunWhile([&] { return body.Static; });
    Frame();
    EXPECT_FLOAT_EQ(body.Velocity.x, 4.0f);
}

TEST_F(MechanismTest, ALiftThatStartsAtTheTopGoesDownFirstAndWaitsForItsSwitchAtEachEnd) {
    const float home = Y("Lift");
    SwitchOf("Lift").TurnOn();
    RunWhile([&] { return SwitchOf("Lift").IsOn(); });
    EXPECT_NEAR(Y("Lift"), home - 6.0f, 4.0f * FrameTime + 1e-4f);
    Run(30);
    const float bottom = Y("Lift");
    EXPECT_LE(bottom, home - 6.0f);
    SwitchOf("Lift").TurnOn();
    RunWhile([&] { return SwitchOf("Lift").IsOn(); });
    EXPECT_GE(Y("Lift"), home);
    EXPECT_GT(Y("Lift"), bottom + 6.0f);
}

TEST_F(MechanismTest, ASpawnerGrowsEachLineUntilItIsBlockedOrSwitchesOnTheSpawnerItReaches) {
    const LevelGrid& grid = factory->GetLevelGrid();
    const auto solid = [&grid](float x, float y) { return grid.liveCells[grid.CellAt(x, y)] != 0; };
    auto& spawner = Component<ExtendBlock>("Spawner", ComponentType::ExtendBlock);
    // Touching it switches it on.
    static_cast<CollisionActivate*>(Object("Spawner").GetComponent(ComponentType::SpawnerActivateSlot))->OnCollision(MakeObject("Crate", {}));
    Frame();
    EXPECT_TRUE(solid(76.0f, 26.0f));
    EXPECT_TRUE(solid(74.0f, 28.0f));
    Run(10);
    EXPECT_TRUE(solid(78.0f, 26.0f));
    EXPECT_TRUE(solid(74.0f, 30.0f));
    // The right line meets the tile at x 80 and stops there.
    Run(10);
    EXPECT_FALSE(spawner.IsGrowing(ProximityTriggerMessage::Right));
    // The up line's third tile would cover the relay: the relay switches on in its place and
    // the line stops, leaving the relay's own cell free.
    EXPECT_FALSE(solid(74.0f, 32.0f));
    EXPECT_FALSE(spawner.IsGrowing(ProximityTriggerMessage::Up));
    EXPECT_TRUE(SwitchOf("Relay").IsOn());
    Run(10);
    EXPECT_TRUE(solid(74.0f, 34.0f));
    EXPECT_FALSE(solid(74.0f, 32.0f));
    // The relay grows on up to the top of the level.
    Run(120);
    EXPECT_TRUE(solid(74.0f, 46.0f));
    EXPECT_FALSE(Component<ExtendBlock>("Relay", ComponentType::ExtendBlock).IsGrowing(ProximityTriggerMessage::Up));
}

TEST_F(MechanismTest, TheDemonstrationTweensItsObjectAtTwiceTheRate) {
    const Vec3 start = Object("Demo").GetTransform()->Translation;
    Run(32);
    const Vec3& position = Object("Demo").GetTransform()->Translation;
    EXPECT_NEAR(position.x, start.x - 6.0f, 1e-3f);
    EXPECT_NEAR(position.y, start.y + 5.0f, 1e-3f);
    Run(62);
    EXPECT_NEAR(Object("Demo").GetTransform()->Scale.x, 2.0f, 1e-3f);
    Run(32);
    EXPECT_NEAR(Object("Demo").GetTransform()->Translation.x, start.x + 2.0f, 1e-3f);
}

using DestroyOnActivateTest = LevelObjectFixture;

// The level "Wall": "Bridge" (a block of its own) and "Ledge" (with a body of its own).
TEST_F(DestroyOnActivateTest, OneDestroyMessageRemovesEveryObjectThatCarriesItInTheSameFrame) {
    Start("Wall");
    IEntity& bridge = Object("Bridge");
    IEntity& ledge = Object("Ledge");
    EXPECT_NE(bridge.GetComponent(ComponentType::AABB), nullptr);
    EXPECT_TRUE(bridge.rigidBody->Static);
    EXPECT_EQ(ledge.GetComponent(ComponentType::AABB), nullptr);
    const EntityRef bridgeObject(&bridge);
    const EntityRef ledgeObject(&ledge);
    const DestroyMessage destroy;
    MessageDispatcher::Instance->Send(&destroy);
    factory->FlushDestroyQueue();
    EXPECT_EQ(bridgeObject.Get(), nullptr);
    EXPECT_EQ(ledgeObject.Get(), nullptr);
    // Their listeners went with them: a second message reaches nobody.
    MessageDispatcher::Instance->Send(&destroy);
    factory->FlushDestroyQueue();
}

}  // namespace
