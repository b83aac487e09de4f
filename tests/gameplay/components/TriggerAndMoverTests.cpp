#include "LevelObjectTestSupport.hpp"

#include "engine/messages/PlayerTriggerMessage.hpp"
#include "gameplay/components/mechanisms/ProximityTriggerMessage.hpp"
#include "gameplay/components/ScrollComponent.hpp"
#include "gameplay/components/mechanisms/PlayerTrigger.hpp"
#include "gameplay/components/mechanisms/ProximityTrigger.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"
#include "gameplay/components/movers/ChaseComponent.hpp"
#include "gameplay/physics/AABB.hpp"

#include <gtest/gtest.h>

namespace {

using namespace LevelObjectTest;
using PlayerTest::FrameTime;

// Objects with a switch and a trigger, made and initialised by hand; the trigger is made after
// the switch, as the level loader does, unless the object is to have none.
class TriggerTest : public LevelObjectFixture {
protected:
    template <class Trigger>
    SwitchComponent* MakeTriggered(Vec3 position, bool withSwitch = true) {
        IEntity* object = MakeObject("Mechanism", position);
        auto* switchComponent = withSwitch ? new SwitchComponent(object) : nullptr;
        if (switchComponent != nullptr) {
            object->AddComponent(ComponentType::SwitchComponent, switchComponent);
        }
        auto* trigger = new Trigger(object);
        object->AddComponent(trigger->GetTypeId(), trigger);
        EXPECT_TRUE(object->Initialize());
        return switchComponent;
    }

    static void Interact(float x, float y) { MessageDispatcher::Instance->SendPlayerTriggerMessage(x, y, 0.0f); }

    // A block placed at (x, y) by a line growing in the direction; whether a trigger reached it.
    static bool Arrive(int direction, float x, float y) {
        bool reached = false;
        ProximityTriggerMessage message(&reached, direction);
        message.x = x;
        message.y = y;
        MessageDispatcher::Instance->Send(&message);
        return reached;
    }
};

TEST_F(TriggerTest, AnInteractionWithinReachTogglesTheSwitch) {
    SwitchComponent* platform = MakeTriggered<PlayerTrigger>({10.0f, 10.0f, 0.0f});
    Interact(12.5f, 10.0f);
    EXPECT_FALSE(platform->IsOn());
    Interact(10.0f, 7.6f);
    EXPECT_TRUE(platform->IsOn());
    Interact(8.0f, 11.5f);  // 2.5 away
    EXPECT_TRUE(platform->IsOn());
    Interact(10.0f, 12.4f);
    EXPECT_FALSE(platform->IsOn());
}

// A platform's reach is measured from its box: a runner standing on it (its middle 1.8 above the
// box's top) switches it as one beside it does.
TEST_F(TriggerTest, AnInteractionReachesAPlatformFromItsBox) {
    const struct {
        const char* name;
        float x;  // from the platform's middle
        float y;
        bool reaches;
    } interactions[] = {
        {"a runner standing on it", 0.0f, 2.8f, true},
        {"2.4 above its top", 0.0f, 3.4f, true},
        {"2.5 above its top", 0.0f, 3.5f, false},
        {"2.4 beside its right edge", 3.4f, 0.5f, true},
        {"2.5 from its corner", 1.0f + 1.5f, 1.0f + 2.0f, false},
    };
    float x = 0.0f;
    for (const auto& interaction : interactions) {
        SCOPED_TRACE(interaction.name);
        // Each platform far from the others, which hear the interaction too.
        x += 100.0f;
        SwitchComponent* platform = MakeTriggered<PlayerTrigger>({x, 10.0f, 0.0f});
        auto* box = new AABB(platform->GetOwner());
        box->SetHalfSize(1.0f, 1.0f);
        platform->GetOwner()->AddComponent(ComponentType::AABB, box);
        Interact(x + interaction.x, 10.0f + interaction.y);
        EXPECT_EQ(platform->IsOn(), interaction.reaches);
    }
}

TEST_F(TriggerTest, ATriggerMadeWithoutASwitchIgnoresEveryMessage) {
    MakeTriggered<PlayerTrigger>({0.0f, 0.0f, 0.0f}, false);
    MakeTriggered<ProximityTrigger>({0.0f, 0.0f, 0.0f}, false);
    Interact(0.0f, 0.0f);
    EXPECT_FALSE(Arrive(ProximityTriggerMessage::Up, 0.0f, -1.0f));
}

// Less than 2 units away, and less than 2 units short of the object in the line's direction.
TEST_F(TriggerTest, ABlockArrivingNearASpawnerSwitchesItOnAndStopsTheLine) {
    struct Case {
        int direction;
        float x;
        float y;
        bool reaches;
    };
    const Case cases[] = {
        {ProximityTriggerMessage::Up, 0.0f, -1.9f, true},
        {ProximityTriggerMessage::Up, 0.0f, -2.0f, false},
        {ProximityTriggerMessage::Down, 0.0f, 1.9f, true},
        {ProximityTriggerMessage::Left, 1.9f, 0.0f, true},
        {ProximityTriggerMessage::Right, -1.9f, 0.0f, true},
        {ProximityTriggerMessage::Right, -1.5f, 1.5f, false},
        {7, 0.0f, 0.0f, false},
    };
    for (const Case& arrival : cases) {
        SCOPED_TRACE(arrival.direction);
        SwitchComponent* spawner = MakeTriggered<ProximityTrigger>({0.0f, 0.0f, 0.0f});
        EXPECT_EQ(Arrive(arrival.direction, arrival.x, arrival.y), arrival.reaches);
        EXPECT_EQ(spawner->IsOn(), arrival.reaches);
        MessageDispatcher::Instance->Clear();
    }
    // A spawner that is on already ignores arrivals.
    SwitchComponent* running = MakeTriggered<ProximityTrigger>({0.0f, 0.0f, 0.0f});
    running->TurnOn();
    EXPECT_FALSE(Arrive(ProximityTriggerMessage::Up, 0.0f, -1.0f));
}

TEST_F(TriggerTest, AChaserClosesTheFractionDtOfTheGapOrGivesItsBodyTheSpeedTimesTheGap) {
    IEntity* target = MakeObject("Target", {10.0f, 4.0f, 0.0f});
    IEntity* chaser = MakeObject("Chaser", {});
    auto* chase = new ChaseComponent(chaser);
    chaser->AddComponent(ComponentType::ChaseComponent, chase);
    chase->Update(FrameTime);
    EXPECT_EQ(chaser->GetTransform()->Translation.x, 0.0f) << "no target";
    chase->target = target;
    chase->Update(0.5f);
    EXPECT_EQ(chaser->GetTransform()->Translation.x, 5.0f);
    EXPECT_EQ(chaser->GetTransform()->Translation.y, 2.0f);

    AABB box(chaser);
    box.SetHalfSize(1.0f, 1.0f);
    auto* body = new RigidBody(chaser, &box);
    chaser->AddComponent(ComponentType::RigidBody, body);
    chase->Update(0.5f);
    EXPECT_EQ(chaser->GetTransform()->Translation.x, 5.0f);
    EXPECT_EQ(body->Velocity, (Vec2{12.5f, 5.0f}));
}

// Delay 1 s and duration 3 s at 2 units/s upward: still for a second, then 6 units up in 3 s.
TEST_F(TriggerTest, AScrollWaitsOutItsDelayAndThenMovesForItsDuration) {
    IEntity* credits = MakeObject("Credits", {});
    ScrollComponent scroll(credits, 2.0f, 0.0f, 1.0f, 0.0f, 3.0f);
    scroll.SetDelay(1.0f);
    const float& y = credits->GetTransform()->Translation.y;
    int still = 0;
    for (; y == 0.0f && still < 200; ++still) {
        scroll.Update(FrameTime);
    }
    EXPECT_NEAR(still * FrameTime, 1.0f, 1.5f * FrameTime);
    for (int frame = 0; frame < 300; ++frame) {
        scroll.Update(FrameTime);
    }
    EXPECT_NEAR(y, 6.0f, 2.0f * 2.0f * FrameTime);
}

}  // namespace
