#include "LevelObjectTestSupport.hpp"

#include "engine/objects/EntityRef.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/mechanisms/Door2Trigger.hpp"
#include "gameplay/components/mechanisms/DoorType2Comp.hpp"
#include "gameplay/components/movers/ChaseComponent.hpp"
#include "gameplay/components/wall/DynamicHand.hpp"
#include "gameplay/components/wall/WallComp.hpp"
#include "gameplay/physics/AABB.hpp"
#include "presentation/graphics/FlashAnimator.hpp"

#include <gtest/gtest.h>

#include <algorithm>

// Gameplay components that point at other objects, whose objects a script destroys: each goes
// on without what is gone.

namespace {

using namespace LevelObjectTest;
using PlayerTest::FrameTime;

class HeldObjectLossComponentTest : public LevelObjectFixture {
protected:
    // Destroys the object as a script's Destroy does, at the end of the frame.
    void Destroy(IEntity& object) {
        FactoryAccess::Instance->DestroyObject(object.GetId());
        factory->FlushDestroyQueue();
    }

    // A new object with a box and a body, at the position.
    IEntity* MakeBody(const std::string& name, Vec3 position) {
        IEntity* object = MakeObject(name, position);
        auto* box = new AABB(object);
        box->SetHalfSize(0.5f, 0.5f);
        object->AddComponent(ComponentType::AABB, box);
        object->AddComponent(ComponentType::RigidBody, new RigidBody(object, box));
        object->Initialize();
        return object;
    }

    // The wall of the level "Wall" standing still high above the floor, its runner far away.
    WallComp& StillWall() {
        Start("Wall");
        Object("MainPlayer").GetTransform()->Translation = {500.0f, 26.0f, 0.0f};
        Object("Wall").GetTransform()->Translation = {10.0f, 60.0f, 0.0f};
        Frame();
        return Component<WallComp>("Wall", ComponentType::WallComp);
    }

    int RunUntilHome(const DynamicHand& claw, int limit = 600) {
        int frames = 0;
        for (; frames < limit && claw.IsBusy(); ++frames) {
            Frame();
        }
        return frames;
    }
};

TEST_F(HeldObjectLossComponentTest, AClawWhoseLinksAreDestroyedGoesHomeAndThrowsAgain) {
    DynamicHand& claw = *StillWall().GetClaws()[0];
    claw.MarkBusy();
    claw.targetIndex = -1;
    claw.LaunchAtPoint(30.0f, 60.0f, 0.0f);
    Run(10);
    ASSERT_FALSE(ObjectsNamed("Link").empty());
    for (IEntity* link : ObjectsNamed("Link")) {
        Destroy(*link);
    }
    EXPECT_LT(RunUntilHome(claw), 600);

    claw.MarkBusy();
    claw.LaunchAtPoint(30.0f, 60.0f, 0.0f);
    Run(10);
    EXPECT_FALSE(ObjectsNamed("Link").empty());
    RunUntilHome(claw);
    EXPECT_TRUE(ObjectsNamed("Link").empty());
}

TEST_F(HeldObjectLossComponentTest, ClawsOfADestroyedWallLetGoOfWhatTheyCarryAndHide) {
    WallComp& wall = StillWall();
    DynamicHand& claw = *wall.GetClaws()[0];
    IEntity* crate = MakeObject("Crate", {14.0f, 60.0f, 0.0f});
    claw.MarkBusy();
    claw.targetIndex = -1;
    claw.LaunchAt(crate);
    for (int frame = 0; frame < 120 && claw.GetHeld() == nullptr; ++frame) {
        Frame();
    }
    ASSERT_EQ(claw.GetHeld(), crate);
    ASSERT_TRUE(crate->grabClaimed);

    Destroy(Object("Wall"));
    Run(3);
    EXPECT_FALSE(claw.IsBusy());
    EXPECT_EQ(claw.GetHeld(), nullptr);
    EXPECT_FALSE(crate->grabClaimed) << "free for another claw";
    EXPECT_FALSE(claw.GetOwner()->IsVisible());
    EXPECT_TRUE(ObjectsNamed("Link").empty());
    EXPECT_EQ(factory->FindObjectByName("Crate"), crate);
}

// An object that entered the grab table without a wall target, which would have taken it out.
TEST_F(HeldObjectLossComponentTest, AGrabTableEntryWhoseObjectIsDestroyedReadsEmptyAndIsTakenAgain) {
    WallComp& wall = StillWall();
    const auto& table = wall.GetGrabTable();
    IEntity* candidate = MakeObject("Candidate", {12.0f, 60.0f, 0.0f});
    ASSERT_TRUE(wall.ClaimSlot(candidate));
    const auto entry = std::ranges::find_if(table, [candidate](const WallComp::GrabEntry& slot) { return slot.entity.Get() == candidate; });
    ASSERT_NE(entry, table.end());
    Destroy(*candidate);
    wall.SetRunning();
    Run(20);
    EXPECT_EQ(entry->entity.Get(), nullptr);
    IEntity* next = MakeObject("Next", {500.0f, 60.0f, 0.0f});
    ASSERT_TRUE(wall.ClaimSlot(next));
    EXPECT_EQ(entry->entity.Get(), next);
}

// Once set off the heavy door falls all the way, also without its trigger object.
TEST_F(HeldObjectLossComponentTest, AHeavyDoorSetOffFallsAllTheWayWhenItsTriggerObjectIsDestroyed) {
    Start("Mechanisms");
    auto& door = Component<DoorType2Comp>("HeavyDoor", ComponentType::DoorType2Comp);
    door.GetTrigger()->OnCollision(MakeRunner({}));
    Frame();
    Destroy(Object("Trigger"));
    EXPECT_EQ(door.GetTrigger(), nullptr);
    Run(20);
    EXPECT_NEAR(Object("HeavyDoor").GetTransform()->Translation.y, 22.0f, 0.01f);
}

// A script may give the head another object's body and renderer.
TEST_F(HeldObjectLossComponentTest, AHeadWhoseBodyAndRendererWereAnotherObjectsHopsOnWithoutThem) {
    Start("Mechanisms");
    auto& head = Component<HeadController>("Head", ComponentType::HeadController);
    IEntity* other = MakeBody("Other", {100.0f, 60.0f, 0.0f});
    head.SetHeadBody(other->rigidBody);
    head.SetHeadSprite(Object("Door").sprite);
    Destroy(*other);
    Destroy(Object("Door"));
    EXPECT_EQ(head.GetHeadBody(), nullptr);
    EXPECT_EQ(head.GetHeadSprite(), nullptr);
    Run(60);
}

TEST_F(HeldObjectLossComponentTest, AChaserWhoseTargetIsDestroyedStaysWhereItIs) {
    Start("Mechanisms");
    IEntity* chaser = MakeObject("Chaser", {});
    auto* chase = new ChaseComponent(chaser);
    chaser->AddComponent(ComponentType::ChaseComponent, chase);
    IEntity* target = MakeObject("Target", {10.0f, 4.0f, 0.0f});
    chase->target = target;
    Destroy(*target);
    chase->Update(0.5f);
    EXPECT_EQ(chaser->GetTransform()->Translation.x, 0.0f);
}

// The runner's body parts are objects of their own: without some, it animates, tints, throws its
// head and bursts with the others.
TEST_F(HeldObjectLossComponentTest, ARunnerGoesOnWithTheBodyPartsThatAreLeft) {
    Start("Flat");
    PlayerController* runner = FindPlayer();
    runner->hasControl = true;
    std::vector<EntityRef> parts;
    for (IEntity* child : runner->GetOwner()->GetChildren()) {
        if (child != nullptr && child->GetComponent(ComponentType::FlashAnimator) != nullptr) {
            parts.emplace_back(child);
        }
    }
    ASSERT_EQ(parts.size(), 14u);
    for (const size_t index : {0u, 6u, 8u}) {  // the first part, the tinted body and the head
        Destroy(*parts[index].Get());
    }
    runner->SetAnimationState("Runner_Jump", true, false);
    Run(10);
    runner->ThrowHead();
    runner->Explode();
    Run(2);
    const size_t flying = std::count_if(parts.begin(), parts.end(), [](const EntityRef& part) { return part.Get() != nullptr && part.Get()->rigidBody != nullptr; });
    EXPECT_EQ(flying, 11u);
}

}  // namespace
