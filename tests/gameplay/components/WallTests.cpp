#include "LevelObjectTestSupport.hpp"

#include "engine/objects/EntityRef.hpp"
#include "gameplay/components/wall/DynamicHand.hpp"
#include "gameplay/components/wall/WallComp.hpp"
#include "gameplay/components/wall/WallController.hpp"
#include "gameplay/components/wall/WallTriggerComp.hpp"
#include "presentation/input/GamepadMessage.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace LevelObjectTest;
using PlayerTest::FrameTime;

constexpr float WallSpeed = 4.0f;  // the fixture's "Wall Movement Speed"

// The level "Wall": the wall at (2, 26), its runner "MainPlayer" at x 4, the wall trigger at x 8
// and two objects that the destroy message removes.
class WallTest : public LevelObjectFixture {
protected:
    void SetUp() override {
        LevelObjectFixture::SetUp();
        Start("Wall");
        wall = &Component<WallComp>("Wall", ComponentType::WallComp);
        FactoryAccess::Instance->LevelEndPoint = {};
    }

    Vec3& WallPosition() { return wall->GetOwner()->GetTransform()->Translation; }

    // The wall running at the place, its runner far away.
    void RunWallAt(Vec3 position, float speed = WallSpeed) {
        float* setting = nullptr;
        settings->GetFloat("Wall Movement Speed", setting);
        *setting = speed;
        Object("MainPlayer").GetTransform()->Translation = {500.0f, 26.0f, 0.0f};
        WallPosition() = position;
        wall->SetRunning();
    }

    // The claws of the grab-table entry that are out.
    int ClawsAt(int entry) const {
        const auto& claws = wall->GetClaws();
        return static_cast<int>(std::count_if(claws.begin(), claws.end(), [entry](DynamicHand* claw) { return claw->IsBusy() && claw->targetIndex == entry; }));
    }
    int ClawsOut(int first, int end) const {
        const auto& claws = wall->GetClaws();
        return static_cast<int>(std::count_if(claws.begin() + first, claws.begin() + end, [](DynamicHand* claw) { return claw->IsBusy(); }));
    }

    // A grab-table candidate at the position; its entry's index.
    int AddCandidate(Vec3 position) {
        IEntity* candidate = MakeObject("Candidate", position);
        EXPECT_TRUE(wall->ClaimSlot(candidate));
        const auto& table = wall->GetGrabTable();
        return static_cast<int>(std::find_if(table.begin(), table.end(), [candidate](const WallComp::GrabEntry& entry) { return entry.entity.Get() == candidate; }) - table.begin());
    }

    static void Send(const Message& message) { MessageDispatcher::Instance->Send(&message); }

    WallComp* wall = nullptr;
};

TEST_F(WallTest, TheWallIsMadeOfItsClawsItsPilotsClawsAndFourImages) {
    EXPECT_EQ(factory->GetWall(), wall);
    EXPECT_FALSE(wall->GetOwner()->IsVisible());
    EXPECT_EQ(ObjectsNamed("hand").size(), 180u);
    auto& pilotMode = Component<WallController>("Wall", ComponentType::WallControllerSlot);
    EXPECT_FLOAT_EQ(pilotMode.GetClaws()[0]->GetOwner()->GetTransform()->Scale.x, 0.85f * 1.02f);
    EXPECT_NE(wall->GetClaws()[0]->GetOwner()->GetComponent(ComponentType::TileMapDetection), nullptr);
    const auto& images = wall->GetImages();
    EXPECT_EQ(ObjectsNamed("WallImage").size(), 4u);
    EXPECT_EQ(images[0]->GetTransform()->Rotation.z, -15.0f);
    EXPECT_EQ(images[2]->GetTransform()->Scale.y, 10.875f);
    EXPECT_EQ(images[2]->GetComponent(ComponentType::WallEffects) != nullptr, true);
    // The cages swing; the body does not.
    Run(60);
    EXPECT_NE(images[1]->GetTransform()->Rotation.z, -25.0f);
    EXPECT_EQ(images[0]->GetTransform()->Rotation.z, -15.0f);
    // The images hang at the wall, the body in front.
    EXPECT_EQ(images[0]->GetTransform()->Translation.x, WallPosition().x - 2.5f);
    EXPECT_EQ(images[3]->GetTransform()->Translation.z, -0.4f);
}

TEST_F(WallTest, TheTriggerStartsTheWallOnceAndClearsTheWay) {
    Log(WallMessageType);
    Log(DestroyMessageType);
    auto& trigger = Component<WallTriggerComp>("Iamwalltrigger", ComponentType::WallTriggerSlot);
    EXPECT_FALSE(Object("Iamwalltrigger").IsVisible());
    trigger.OnCollision(MakeObject("Crate", {}));
    EXPECT_TRUE(sent.empty());
    const EntityRef bridge(&Object("Bridge"));
    trigger.OnCollision(&Object("MainPlayer"));
    EXPECT_EQ(sent, (std::vector<std::string>{"wall 0 -1", "wall 6 -1", "wall 2 -1", "destroy"}));
    EXPECT_TRUE(wall->IsRunning());
    EXPECT_EQ(wall->GetStartDelay(), 2.0f);
    // A reserve claw goes for the trigger itself.
    DynamicHand& reserve = *wall->GetClaws()[WallComp::ReserveClawStart];
    EXPECT_TRUE(reserve.IsBusy());
    EXPECT_EQ(reserve.range, 35.0f);
    factory->FlushDestroyQueue();
    EXPECT_EQ(bridge.Get(), nullptr);
    trigger.OnCollision(&Object("MainPlayer"));
    EXPECT_EQ(sent.size(), 4u);
}

TEST_F(WallTest, AfterTheTriggerTheWallSlidesInAndWaitsTwoSecondsBeforeItAdvancesOrThrows) {
    Component<WallTriggerComp>("Iamwalltrigger", ComponentType::WallTriggerSlot).OnCollision(&Object("MainPlayer"));
    // Placed left of the camera (at the origin here), it slides 25 units in over 2.25 s and
    // pauses 0.35 s; the start delay of 2 s passes meanwhile.
    EXPECT_EQ(WallPosition().x, -35.0f);
    int frames = 1;
    for (Frame(); frames < 300 && ClawsOut(0, WallComp::ReserveClawStart) == 0; ++frames) {
        ASSERT_LE(WallPosition().x, -10.0f);
        Frame();
    }
    EXPECT_NEAR(frames * FrameTime, 2.6f, 3.0f * FrameTime);
    // The first claw goes for the runner, whose target entered the grab table once it stood
    // apart from the wall's start.
    EXPECT_EQ(ClawsAt(0), 1);
    EXPECT_TRUE(wall->GetGrabTable()[0].marked);
    Frame();
    EXPECT_GT(WallPosition().x, -10.0f);
}

TEST_F(WallTest, WithoutAGrabTargetTheWallAdvancesAtExactlyItsSpeedAndWithOneDriftsTowardIt) {
    RunWallAt({-20.0f, 30.0f, 0.0f});
    Frame();
    EXPECT_EQ(WallPosition().x, -20.0f + WallSpeed * FrameTime);
    EXPECT_EQ(WallPosition().y, 30.0f);

    IEntity* door = MakeObject("Door", {0.0f, 40.0f, 0.0f});
    FactoryAccess::Instance->AddGrabTarget(door);
    const Vec3 before = WallPosition();
    Frame();
    EXPECT_FLOAT_EQ(WallPosition().x, before.x + (WallSpeed + (0.0f - before.x) * 0.15f) * FrameTime);
    EXPECT_FLOAT_EQ(WallPosition().y, before.y + (40.0f - before.y) * 0.35f * FrameTime);
    EXPECT_EQ(wall->GetImages()[0]->GetTransform()->Translation.z, -8.0f);
}

TEST_F(WallTest, TheWallStopsOnceItIsMoreThanFiveUnitsPastTheLevelsEndPoint) {
    struct Case {
        float endX;
        float reachedX;  // after the update
        bool runs;
    };
    const Case cases[] = {{50.0f, 55.1f, false}, {50.0f, 54.9f, true}, {0.0f, 5.01f, false}, {0.0f, 4.99f, true}};
    for (const Case& end : cases) {
        SCOPED_TRACE(end.reachedX);
        FactoryAccess::Instance->LevelEndPoint.x = end.endX;
        RunWallAt({end.reachedX - WallSpeed * FrameTime, 30.0f, 0.0f});
        Frame();
        EXPECT_EQ(wall->IsRunning(), end.runs);
    }
}

TEST_F(WallTest, ACandidateWithin45UnitsGetsAClawOnePerUpdate) {
    RunWallAt({-20.0f, 30.0f, 0.0f}, 0.0f);
    const int near = AddCandidate({24.9f, 30.0f, 0.0f});
    const int edge = AddCandidate({25.0f, 30.0f, 0.0f});
    const int nearer = AddCandidate({-10.0f, 30.0f, 0.0f});
    Frame();
    EXPECT_EQ(ClawsAt(near), 1);
    EXPECT_EQ(ClawsAt(nearer), 0) << "one grab per update";
    Frame();
    EXPECT_EQ(ClawsAt(nearer), 1);
    Run(5);
    EXPECT_EQ(ClawsAt(edge), 0);
    EXPECT_FALSE(wall->GetGrabTable()[edge].marked);
}

TEST_F(WallTest, WithEveryClawOutACandidateIsMarkedAllTheSameUntilAClawComesBackEmpty) {
    WallPosition() = {-20.0f, 30.0f, 0.0f};
    Frame();
    RunWallAt({-20.0f, 30.0f, 0.0f});
    // Every claw of the wall thrown at the wall itself: they come back after their time out.
    for (int index = 0; index < WallComp::ReserveClawStart; ++index) {
        DynamicHand& claw = *wall->GetClaws()[index];
        claw.MarkBusy();
        claw.targetIndex = -1;
        claw.LaunchAtPoint(-20.0f, 30.0f, 0.0f);
    }
    const int entry = AddCandidate({0.0f, 30.0f, 0.0f});
    Frame();
    EXPECT_TRUE(wall->GetGrabTable()[entry].marked);
    EXPECT_EQ(ClawsAt(entry), 0);
    // Home again, the claws are free, but only an unmark makes the entry a candidate again.
    Run(150);
    EXPECT_EQ(ClawsAt(entry), 0);
    WallMessage unmark(WallMessage::UnmarkGrabEntry);
    unmark.slotIndex = entry;
    Send(unmark);
    Frame();
    EXPECT_EQ(ClawsAt(entry), 1);
}

// The runner's player flies the wall for 8 s; the wall advances at 5 units/s meanwhile.
TEST_F(WallTest, APilotFliesTheWallForEightSecondsAndIsThrownOut) {
    FactoryAccess::Instance->LevelEndPoint.x = 1000.0f;
    IEntity& runnerObject = Object("MainPlayer");
    // Past the wall trigger, which the runner thrown out would otherwise touch.
    RunWallAt({100.0f, 30.0f, 0.0f});
    auto& runner = Component<PlayerController>("MainPlayer", ComponentType::PlayerController);
    runner.hasControl = true;
    WallMessage joins(WallMessage::PilotJoins);
    joins.entity = &runnerObject;
    Send(joins);
    auto& pilotMode = Component<WallController>("Wall", ComponentType::WallControllerSlot);
    EXPECT_TRUE(pilotMode.IsActive());
    EXPECT_EQ(pilotMode.GetPilot(), &runnerObject);
    EXPECT_FALSE(runner.hasControl);
    EXPECT_FALSE(wall->IsRunning());
    Frame();
    EXPECT_FLOAT_EQ(WallPosition().x, 100.0f + 5.0f * FrameTime);
    EXPECT_EQ(runnerObject.rigidBody->Position.x, WallPosition().x - 5.0f * FrameTime - 15.0f);

    int frames = 1;
    for (; frames < 600 && pilotMode.IsActive(); ++frames) {
        Frame();
    }
    EXPECT_EQ(frames, 480);  // the update whose timer passes 8 s
    EXPECT_TRUE(runner.hasControl);
    EXPECT_TRUE(wall->IsRunning());
    // Thrown out up and ahead; the wall's colour goes back to white.
    EXPECT_GT(runnerObject.rigidBody->Velocity.y, 4.0f);
    Run(61);
    EXPECT_EQ(wall->GetColour().y, 255.0f);
}

TEST_F(WallTest, WithControlTypeZeroTheTriggerThrowsAClawStraightAheadButNeverBehind) {
    FactoryAccess::Instance->LevelEndPoint.x = 1000.0f;
    RunWallAt({-20.0f, 30.0f, 0.0f});
    auto& runner = Component<PlayerController>("MainPlayer", ComponentType::PlayerController);
    runner.hasControl = true;
    WallMessage joins(WallMessage::PilotJoins);
    joins.entity = &Object("MainPlayer");
    Send(joins);
    auto& pilotMode = Component<WallController>("Wall", ComponentType::WallControllerSlot);
    const auto thrown = [&pilotMode] {
        const auto& claws = pilotMode.GetClaws();
        return std::count_if(claws.begin(), claws.end(), [](DynamicHand* claw) { return claw->IsBusy(); });
    };
    GamepadMessage pad;
    pad.rightTriggerState = AxisTriggered;
    pad.rightTrigger = 255.0f;
    Send(pad);
    EXPECT_EQ(thrown(), 1);
    // Aimed behind the wall with the left stick: nothing.
    pad.leftStickState = AxisHeld;
    pad.leftStickX = -1.0f;
    Send(pad);
    EXPECT_EQ(thrown(), 1);
    // Another pad's messages are not the pilot's.
    pad.pad = 1;
    pad.leftStickX = 1.0f;
    Send(pad);
    EXPECT_EQ(thrown(), 1);
}

}  // namespace
