/*
 * Throws the claws of a wall at targets and checks the whole trip frame by frame: the flight out,
 * the grab or the turn, the way back and what happens to the catch at the wall. A test marks a
 * claw busy, launches it, steps frames until its state leaves Outgoing or it holds something, then
 * runs on until it is no longer busy. The claws share the grab-claim flag on each target, the
 * factory's list of grab targets and the wall's grab table, so the checks look there as well as at
 * the claw itself.
 */
#include "LevelObjectTestSupport.hpp"

#include "engine/objects/EntityRef.hpp"
#include "engine/levels/LevelGrid.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/wall/DynamicHand.hpp"
#include "gameplay/components/wall/WallComp.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace LevelObjectTest;
using PlayerTest::FrameTime;

constexpr float WallSpeed = 4.0f;  // the fixture's "Wall Movement Speed"

// The claws of the wall of the level "Wall", with the wall standing still high above the floor
// at (10, 60) and its runner out of the way.
class DynamicHandTest : public LevelObjectFixture {
protected:
    // The level has to be started before its wall can be looked up. The move to x 10 comes before
    // any throw because the tests measure a claw's distance from there.
    void SetUp() override {
        LevelObjectFixture::SetUp();
        Start("Wall");
        wall = &Component<WallComp>("Wall", ComponentType::WallComp);
        Object("MainPlayer").GetTransform()->Translation = {500.0f, 26.0f, 0.0f};
        Object("Wall").GetTransform()->Translation = {10.0f, 60.0f, 0.0f};
        Frame();
    }

    DynamicHand& Claw(int index) { return *wall->GetClaws()[index]; }
    Vec3& Position(DynamicHand& claw) { return claw.GetOwner()->GetTransform()->Translation; }

    // Throws the claw at the object, as the wall throws at a grab-table entry or at no entry.
    void Throw(DynamicHand& claw, IEntity* target, int entry = -1) {
        // The busy mark and the entry are set before the launch, so the claw already has both in
        // its first update. An entry of -1 stands for a throw that belongs to no grab-table entry.
        claw.MarkBusy();
        claw.targetIndex = entry;
        claw.LaunchAt(target);
    }

    // Returns the limit if the claw never gets home. The default leaves room for the slowest trip
    // here: a runner caught 12 units away comes back at 3.4 units a second, about 3.5 s or some
    // 212 frames at 60 a second.
    int RunUntilHome(DynamicHand& claw, int limit = 600) {
        int frames = 0;
        for (; frames < limit && claw.IsBusy(); ++frames) {
            Frame();
        }
        return frames;
    }

    // Counts the link objects that exist in the level, independently of the claw's own link count,
    // so that the two can be compared.
    size_t LiveLinks() const { return ObjectsNamed("Link").size(); }

    WallComp* wall = nullptr;
};

TEST_F(DynamicHandTest, AClawReachesTheEndOfOneWavePeriodAtItsTargetAfter0_456Seconds) {
    DynamicHand& claw = Claw(0);
    IEntity* target = MakeObject("Target", {20.0f, 60.0f, 0.0f});
    Throw(claw, target);
    EXPECT_EQ(claw.GetState(), DynamicHand::Outgoing);
    // The claw is updated directly with one large step instead of through frames, so nothing else
    // in the level moves and the arrival time is exact.
    claw.Update(0.456f);
    EXPECT_FLOAT_EQ(claw.GetPathX(), 20.0f);
    EXPECT_NEAR(Position(claw).x, 20.0f, 1e-4f);
    EXPECT_NEAR(Position(claw).y, 60.0f, 1e-4f);
    EXPECT_TRUE(claw.GetOwner()->IsVisible());
}

TEST_F(DynamicHandTest, AClawTurnsBackAfterItsRangeOrItsTimeOut) {
    struct Case {
        const char* what;
        float targetX;
        float range;
        float turnDistance;  // from the launch point, at most
    };
    const Case cases[] = {
        {"far target", 210.0f, 22.0f, 22.0f},
        {"reserve claw", 210.0f, 35.0f, 35.0f},
    };
    for (const Case& throwAt : cases) {
        SCOPED_TRACE(throwAt.what);
        DynamicHand& claw = Claw(1);
        Throw(claw, MakeObject("Far", {throwAt.targetX, 60.0f, 0.0f}));
        claw.range = throwAt.range;
        int frames = 0;
        for (; claw.GetState() == DynamicHand::Outgoing && frames < 200; ++frames) {
            Frame();
        }
        // A claw covers the distance to its target in 0.456 s, however long it is. At 200 units
        // that is about 7.3 units a frame at 60 frames a second, so it may overshoot its range by
        // up to one such step before it turns.
        EXPECT_GE(Position(claw).x - 10.0f, throwAt.turnDistance);
        EXPECT_LT(Position(claw).x - 10.0f, throwAt.turnDistance + 200.0f / 0.456f * FrameTime);
        RunUntilHome(claw);
    }
    // A near target that another claw took: the time runs out first, after 1.2 s.
    DynamicHand& claw = Claw(2);
    IEntity* near = MakeObject("Near", {13.0f, 60.0f, 0.0f});
    // The claim keeps the claw from grabbing the target and turning early. At 3 units per 0.456 s
    // it gets only about 7.9 units out in 1.2 s, so the time limit ends the flight.
    near->grabClaimed = true;
    Throw(claw, near);
    int frames = 0;
    for (; claw.GetState() == DynamicHand::Outgoing && frames < 200; ++frames) {
        Frame();
    }
    EXPECT_EQ(frames, 73);  // the update whose elapsed time passes 1.2 s
}

TEST_F(DynamicHandTest, AThrowTrailsAtMost25LinksOnePerLinkSpacingAndTakesThemAllBack) {
    DynamicHand& claw = Claw(0);
    Throw(claw, MakeObject("Far", {45.0f, 60.0f, 0.0f}));
    claw.range = 35.0f;
    Frame();
    EXPECT_EQ(LiveLinks(), 1u);
    for (int frame = 0; frame < 10 && claw.GetState() == DynamicHand::Outgoing; ++frame) {
        Frame();
        EXPECT_EQ(static_cast<size_t>(claw.GetLinkCount()), LiveLinks());
    }
    while (claw.GetState() == DynamicHand::Outgoing) {
        Frame();
    }
    EXPECT_EQ(claw.GetLinkCount(), 25);
    EXPECT_EQ(LiveLinks(), 25u);
    RunUntilHome(claw);
    EXPECT_EQ(LiveLinks(), 0u);
    // Home, it waits hidden at the wall.
    Frame();
    EXPECT_FALSE(claw.GetOwner()->IsVisible());
    EXPECT_EQ(Position(claw).x, 10.0f);
}

TEST_F(DynamicHandTest, AClawBackEmptyFromAGrabTableTargetLetsTheWallThrowAtItAgain) {
    IEntity* runner = MakeRunner({30.0f, 60.0f, 0.0f});
    ASSERT_TRUE(wall->ClaimSlot(runner));
    const int entry = 1;  // the fixture's runner took entry 0
    ASSERT_EQ(wall->GetGrabTable()[entry].entity.Get(), runner);
    Log(WallMessageType);
    // Thrown at the entry, it finds the runner claimed by another claw and comes back empty.
    DynamicHand& claw = Claw(0);
    Throw(claw, runner, entry);
    // Claimed after the launch, as if another claw had got there first during the flight. The
    // table entry still holds the runner, so this return sends no message.
    runner->grabClaimed = true;
    RunUntilHome(claw);
    EXPECT_TRUE(sent.empty()) << "the target was taken";
    runner->grabClaimed = false;
    Throw(claw, MakeObject("Point", {12.0f, 75.0f, 0.0f}), entry);
    // The second throw aims at a point away from the runner but keeps the entry's index. The wall
    // forgets the runner while the claw is out, and by the time it is home exactly one message has
    // been sent.
    wall->ForgetGrabTarget(runner);
    RunUntilHome(claw);
    EXPECT_EQ(sent, (std::vector<std::string>{"wall 5 1"}));
}

TEST_F(DynamicHandTest, TwoClawsNeverTakeTheSameGrabTarget) {
    IEntity* door = MakeObject("Door", {20.0f, 60.0f, 0.0f});
    FactoryAccess::Instance->AddGrabTarget(door);
    DynamicHand& first = Claw(0);
    DynamicHand& second = Claw(1);
    Throw(first, MakeObject("Point", {40.0f, 60.0f, 0.0f}));
    Throw(second, MakeObject("Point", {40.0f, 60.0f, 0.0f}));
    for (int frame = 0; frame < 60 && first.GetHeld() == nullptr && second.GetHeld() == nullptr; ++frame) {
        Frame();
    }
    EXPECT_TRUE(door->grabClaimed);
    // Exactly one claw may hold the door: the check fails if both do and also if neither does.
    EXPECT_NE(first.GetHeld() == door, second.GetHeld() == door);
    // Brought home, a door is destroyed.
    const EntityRef doorObject(door);
    RunUntilHome(first);
    RunUntilHome(second);
    EXPECT_EQ(doorObject.Get(), nullptr);
    // The door's slot in the list is set to null and not erased, so the list keeps its length.
    EXPECT_EQ(factory->GetGrabTargets().back(), nullptr);
}

TEST_F(DynamicHandTest, ARunnerComesBackSlowerThanAnEmptyClawAndBurstsOnlyWithControl) {
    for (const bool withControl : {true, false}) {
        SCOPED_TRACE(withControl);
        IEntity* runner = MakeRunner({22.0f, 60.0f, 0.0f});
        const EntityRef runnerObject(runner);
        DynamicHand& claw = Claw(0);
        Throw(claw, runner);
        while (claw.GetState() == DynamicHand::Outgoing) {
            Frame();
        }
        ASSERT_EQ(claw.GetHeld(), runner);
        EXPECT_TRUE(runner->grabClaimed);
        // Held, the runner does nothing of its own.
        static_cast<PlayerController*>(runner->GetComponent(ComponentType::PlayerController))->hasControl = withControl;
        // This frame lets the return get under way, so that the next one measures a full step at
        // the return speed: 0.85 * 4 = 3.4 units a second.
        Frame();
        const float before = Position(claw).x;
        Frame();
        EXPECT_NEAR(before - Position(claw).x, 0.85f * WallSpeed * FrameTime, 1e-3f);
        EXPECT_EQ(runner->GetTransform()->Translation.x, Position(claw).x);
        RunUntilHome(claw);
        EXPECT_EQ(runnerObject.Get(), nullptr);
        EXPECT_EQ(wall->GetStartDelay(), withControl ? 1.5f : 0.0f);
        // The burst with control leaves a delay of 1.5 on the wall. Without this reset it would
        // carry over into the second round, which expects 0.
        wall->SetStartDelay(0.0f);
    }
    // Empty, it comes back at 1.65 times the wall's speed.
    DynamicHand& claw = Claw(0);
    Throw(claw, MakeObject("Point", {30.0f, 60.0f, 0.0f}));
    while (claw.GetState() == DynamicHand::Outgoing) {
        Frame();
    }
    Frame();
    const float before = Position(claw).x;
    Frame();
    EXPECT_NEAR(before - Position(claw).x, 1.65f * WallSpeed * FrameTime, 1e-3f);
}

TEST_F(DynamicHandTest, AHeadBroughtBackIsHeldInTheWall) {
    IEntity* head = MakeObject("Head", {22.0f, 60.0f, 0.0f});
    head->AddComponent(ComponentType::HeadController, new HeadController(head, 1));
    auto* tiles = new TileMapCollision(head, &factory->GetLevelGrid());
    head->AddComponent(ComponentType::TileMapCollision, tiles);
    FactoryAccess::Instance->AddGrabTarget(head);
    DynamicHand& claw = Claw(0);
    Throw(claw, head);
    RunUntilHome(claw);
    // Unlike a door or a runner, a head survives the trip: it stays claimed, so no other claw
    // takes it, and its tile collision is switched off while the wall holds it.
    EXPECT_EQ(wall->GetHeld(0), head);
    EXPECT_FALSE(tiles->Enabled);
    EXPECT_TRUE(head->grabClaimed);
    EXPECT_EQ(factory->GetGrabTargets().back(), nullptr);
    // Held there until something else destroys it; the wall lets go of it then.
    head->Destroy();
    factory->FlushDestroyQueue();
    Frame();
    EXPECT_EQ(wall->GetHeld(0), nullptr);
}

TEST_F(DynamicHandTest, AClawThroughTheGroundTearsOutATileAndTheTileIsDestroyedAtTheWall) {
    Object("Wall").GetTransform()->Translation = {10.0f, 30.0f, 0.0f};
    Frame();
    const LevelGrid& grid = factory->GetLevelGrid();
    DynamicHand& claw = Claw(0);
    // Puts the claw at the lowered wall by hand, so that its path to (20, 22) starts at y 30 and
    // slopes down into the ground.
    claw.GetOwner()->GetTransform()->Translation = {10.0f, 30.0f, 0.0f};
    Throw(claw, MakeObject("Ground", {20.0f, 22.0f, 0.0f}));
    int frames = 0;
    for (; frames < 60 && claw.GetHeld() == nullptr; ++frames) {
        Frame();
    }
    IEntity* tile = claw.GetHeld();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(claw.HoldsTile());
    EXPECT_TRUE(tile->grabClaimed);
    EXPECT_FALSE(tile->sprite->IsTileMode());
    // Read in the frame of the grab, before the claw carries the tile away, so the position still
    // falls in the cell it was torn from.
    const Vec3 where = tile->GetTransform()->Translation;
    EXPECT_EQ(grid.liveCells[grid.CellAt(where.x, where.y)], 0);
    const EntityRef tileObject(tile);
    RunUntilHome(claw);
    EXPECT_EQ(tileObject.Get(), nullptr);
}

}  // namespace
