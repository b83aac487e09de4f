#include "common/HeadlessGame.hpp"
#include "common/ScratchFolder.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/GameState.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/ActionSequence.hpp"
#include "gameplay/components/HeadController.hpp"
#include "platform/input/ScriptedInputSource.hpp"
#include "platform/window/WindowEvent.hpp"
#include "presentation/graphics/FlashAnimator.hpp"
#include "presentation/input/VirtualKey.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Frame 30: the head has docked onto the runner; the recovery is played on its picture while it
// sits there, where the head's own update leaves it alone. Frame 60: H throws the head.
constexpr int RecoveryFrame = 30;
constexpr int ThrowFrame = 60;
constexpr int LastFrame = 240;

struct HeadRun {
    bool animatorIsTheControllers = false;
    bool animatorIsAHeadPart = false;
    std::vector<bool> recoveryRunning;  // from the frame after it started, while docked
    Vec3 recoveryEndScale;
    std::vector<int> statesAfterThrow;  // each state once, in the order first seen
    std::set<float> pictureHeightsAfterThrow;
    std::string err;
    std::vector<std::string> messages;
};

// Plays the first gameplay level headless over a copy of the game's assets, with the head's
// animated picture built by its level script.
HeadRun PlayHead() {
    TestSupport::ScratchFolder folder("head-animation");
    fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
    TestSupport::WorkingDirectory inFolder(folder.Path());
    HeadRun run;
    Platform::ScriptedInputSource keys;
    const TestSupport::GameOutput output = TestSupport::PlayHeadlessGame(MenuState, "Level_1", [&](Engine& engine, int frame) {
        keys.SetKeyDown(VirtualKey::H, frame == ThrowFrame - 1);
        IEntity* head = engine.factory->FindObjectByName("Head");
        const HeadController* controller = head != nullptr ? head->headController : nullptr;
        IEntity* picture = head != nullptr && !head->GetChildren().empty() ? head->GetChildren().front() : nullptr;
        auto* animator = picture != nullptr ? static_cast<FlashAnimator*>(picture->GetComponent(ComponentType::FlashAnimator)) : nullptr;
        if (controller == nullptr || animator == nullptr) {
            Platform::PostQuitEvent();
            return;
        }
        if (frame == RecoveryFrame) {
            run.animatorIsTheControllers = controller->GetAnimator() == animator;
            run.animatorIsAHeadPart = animator->independentHead && animator->GetPartName() == "Head";
            animator->SetState("Head_Hop_Recovery", true);
        } else if (frame > RecoveryFrame && frame < ThrowFrame) {
            run.recoveryRunning.push_back(ActionSequence::Of(*picture)->IsRunning());
            run.recoveryEndScale = picture->GetTransform()->Scale;
        } else if (frame >= ThrowFrame) {
            if (run.statesAfterThrow.empty() || run.statesAfterThrow.back() != controller->GetState()) {
                run.statesAfterThrow.push_back(controller->GetState());
            }
            run.pictureHeightsAfterThrow.insert(picture->GetTransform()->Scale.y);
        }
        if (frame == LastFrame) {
            Platform::PostQuitEvent();
        }
    });
    run.err = output.err;
    run.messages = output.messages;
    return run;
}

TEST(HeadAnimationTest, TheLevelScriptGivesTheHeadAnAnimatedPictureThatPlaysItsHopsAndEndsItsRecovery) {
    const HeadRun run = PlayHead();
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.animatorIsTheControllers);
    EXPECT_TRUE(run.animatorIsAHeadPart);

    // The recovery runs through its keyframes, then stops in the head's resting pose: what the
    // head's controller waits for before it idles.
    ASSERT_GT(run.recoveryRunning.size(), 20u);
    EXPECT_TRUE(run.recoveryRunning.front());
    EXPECT_FALSE(run.recoveryRunning.back());
    EXPECT_FLOAT_EQ(run.recoveryEndScale.x, 1.0f);
    EXPECT_FLOAT_EQ(run.recoveryEndScale.y, 1.0f);

    // Thrown, the head lands, recovers and hops on by itself, its picture squashing and
    // stretching as it goes.
    ASSERT_GE(run.statesAfterThrow.size(), 5u);
    EXPECT_EQ(run.statesAfterThrow[0], HeadController::Thrown);
    EXPECT_EQ(run.statesAfterThrow[1], HeadController::Recovery);
    EXPECT_EQ(run.statesAfterThrow[2], HeadController::Crouch);
    EXPECT_EQ(run.statesAfterThrow[3], HeadController::HopUp);
    EXPECT_EQ(run.statesAfterThrow[4], HeadController::HopDown);
    EXPECT_GT(run.pictureHeightsAfterThrow.size(), 10u);
}

}  // namespace
