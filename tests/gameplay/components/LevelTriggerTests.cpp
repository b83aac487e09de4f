#include "LevelObjectTestSupport.hpp"

#include "engine/levels/LevelFlow.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"
#include "gameplay/components/triggers/Checkpoint.hpp"
#include "gameplay/components/triggers/CollisionActivate.hpp"
#include "gameplay/components/triggers/LevelChangeTrigger.hpp"

#include <gtest/gtest.h>

namespace {

using namespace LevelObjectTest;

class LevelTriggerTest : public LevelObjectFixture {
protected:
    void SetUp() override {
        LevelObjectFixture::SetUp();
        NextLevelName = "Start";
    }
    void TearDown() override {
        NextLevelName.clear();
        LevelObjectFixture::TearDown();
    }

    // A head of pad 0 that is not on any level.
    IEntity* MakeHead() {
        IEntity* head = MakeObject("Head", {});
        head->AddComponent(ComponentType::HeadController, new HeadController(head, 0));
        return head;
    }
};

// The level "Triggers": the runner at x 4 runs right over the checkpoints "First" (x 10) and
// "Second" (x 16) into the exit (x 24) to "Level_Next".
TEST_F(LevelTriggerTest, ARunnerReachesTheCheckpointsInTurnAndTheExitEndsTheLevel) {
    StartLevel("Triggers");
    std::vector<std::string> restartLevels;
    for (int frame = 0; frame < 600 && GameState != LevelChangeState; ++frame) {
        Frame();
        if (restartLevels.empty() || restartLevels.back() != NextLevelName) {
            restartLevels.push_back(NextLevelName);
        }
    }
    EXPECT_EQ(GameState, LevelChangeState);
    EXPECT_EQ(restartLevels, (std::vector<std::string>{"Start", "Level_First", "Level_Second", "Level_Next"}));
    EXPECT_NEAR(Translation().x, 24.0f, 1.5f);
}

TEST_F(LevelTriggerTest, TheFirstCheckpointTouchedAgainDoesNotTakeTheRestartBack) {
    StartLevel("Triggers");
    auto& first = Component<Checkpoint>("First", ComponentType::Checkpoint);
    auto& second = Component<Checkpoint>("Second", ComponentType::Checkpoint);
    IEntity* runner = player->GetOwner();
    first.OnCollision(runner);
    second.OnCollision(runner);
    first.OnCollision(runner);
    EXPECT_EQ(NextLevelName, "Level_Second");
    EXPECT_TRUE(first.IsReached());
    EXPECT_EQ(GameState, GameplayState);
}

TEST_F(LevelTriggerTest, AHeadEndsTheLevelButReachesNoCheckpoint) {
    Start("Triggers");
    IEntity* head = MakeHead();
    Component<Checkpoint>("First", ComponentType::Checkpoint).OnCollision(head);
    EXPECT_EQ(NextLevelName, "Start");
    Component<LevelChangeTrigger>("Exit", ComponentType::LevelChangeTrigger).OnCollision(MakeObject("Crate", {}));
    EXPECT_EQ(GameState, GameplayState);
    Component<LevelChangeTrigger>("Exit", ComponentType::LevelChangeTrigger).OnCollision(head);
    EXPECT_EQ(GameState, LevelChangeState);
    EXPECT_EQ(NextLevelName, "Level_Next");
}

// The level "KillZone": spikes at x 10 in the runner's way.
TEST_F(LevelTriggerTest, ARunnerThatTouchesAKillZoneDiesAndTheLevelRestartsAfterASecondAndAHalf) {
    StartLevel("KillZone");
    int frame = 0;
    for (; frame < 300 && player->alive; ++frame) {
        Frame();
    }
    ASSERT_FALSE(player->alive);
    EXPECT_FALSE(player->GetOwner()->IsVisible());
    int waited = 0;
    for (; waited < 200 && GameState != LevelChangeState; ++waited) {
        Frame();
    }
    EXPECT_EQ(GameState, LevelChangeState);
    EXPECT_EQ(waited, 91);  // the frame whose update takes the death timer past 1.5 s
    EXPECT_EQ(NextLevelName, "Start");
}

// A body that the player is not steering (its head is thrown) bursts on a kill zone as well, but
// the level goes on, and no head docks onto what is left of it.
TEST_F(LevelTriggerTest, ABodyWithoutControlThatTouchesAKillZoneBurstsAndTheLevelGoesOn) {
    StartLevel("KillZone");
    player->hasControl = false;
    player->OnCollision(&Object("Spikes"));
    EXPECT_FALSE(player->alive);
    EXPECT_TRUE(player->exploded);
    for (IEntity* part : player->GetOwner()->GetChildren()) {
        EXPECT_EQ(part, nullptr) << "a part still on the body";
    }
    for (int frame = 0; frame < 200; ++frame) {
        Frame();
    }
    EXPECT_NE(GameState, LevelChangeState);
    IEntity* head = MakeHead();
    head->headController->OnCollision(player->GetOwner());
    EXPECT_FALSE(player->hasControl);
}

TEST_F(LevelTriggerTest, AnyContactSwitchesOnTheSwitchOfItsObjectAndWithoutOneNothing) {
    IEntity* lever = MakeObject("Lever", {});
    auto* activate = new CollisionActivate(lever);
    lever->AddComponent(ComponentType::SpawnerActivateSlot, activate);
    EXPECT_FALSE(activate->Initialize());
    activate->OnCollision(MakeObject("Crate", {}));

    auto* switchComponent = new SwitchComponent(lever);
    lever->AddComponent(ComponentType::SwitchComponent, switchComponent);
    EXPECT_TRUE(activate->Initialize());
    activate->OnCollision(MakeObject("Crate", {}));
    EXPECT_TRUE(switchComponent->IsOn());
}

}  // namespace
