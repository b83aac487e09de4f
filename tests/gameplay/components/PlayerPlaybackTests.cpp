#include "common/FrameStepper.hpp"
#include "common/GamePlayback.hpp"
#include "common/ScratchFolder.hpp"
#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "platform/audio/StudioSystem.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/window/WindowEvent.hpp"
#include "presentation/sound/SoundManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Where the runner of the recorded run stood when the game quit.
struct RunResult {
    Vec3 end;
    bool exploded;
    int jumpSounds;  // jump effects started
    std::vector<std::string> messages;
};

// The game itself, headless, over the fixture folder's settings and levels and the repository's
// sound banks, playing back the recording "PlayerRunPlayback.json" on the level "PlayerRun": the
// runner holds the stick right and jumps over a step and across a pit.
RunResult PlayRecordedRun() {
    constexpr int QuitFrame = 360;
    const fs::path fixtures = fs::absolute("tests/gameplay/components/fixtures");
    const fs::path soundBanks = fs::absolute("Assets/Sound Banks");
    TestSupport::ScratchFolder folder("player-playback");
    fs::copy(fixtures, folder.Path(), fs::copy_options::recursive);
    fs::copy(soundBanks, folder.Path() / "Assets/Sound Banks", fs::copy_options::recursive);
    TestSupport::SwitchOnPlayback(folder);
    TestSupport::WorkingDirectory inFolder(folder.Path());

    RunResult result{};
    Platform::SetMessageBoxSink([&result](const char* text, const char*) { result.messages.emplace_back(text); });
    // Each frame lasts longer than the longest frame time, so every frame advances 1/60 s.
    TestSupport::FrameStepper clock(17000);
    Engine engine("Quorrin", 0, false, nullptr);
    engine.SetClock(clock);
    EXPECT_TRUE(engine.Initialize());
    SetNextLevel(MenuState, "PlayerRun");

    clock.onFrameEnd = [&](int frame) {
        IEntity* runner = engine.factory->FindObjectByName("MainPlayer");
        auto* player = runner != nullptr ? static_cast<PlayerController*>(runner->GetComponent(ComponentType::PlayerController)) : nullptr;
        if (player == nullptr) {
            result.exploded = true;
            Platform::PostQuitEvent();
            return;
        }
        // The control a docking head would give the body.
        if (frame == 1) {
            player->hasControl = true;
        }
        if (frame == QuitFrame) {
            result.end = runner->GetTransform()->Translation;
            result.exploded = player->exploded;
            // SDL's dummy audio driver gives a recording output.
            if (const Platform::AudioRecording* recording = engine.sound->GetStudioSystem()->GetRecording()) {
                for (const Platform::AudioCallRecord& call : recording->Calls()) {
                    result.jumpSounds += call.call == Platform::AudioCall::Start && call.target == "event:/Merrisel SFX/Jump" ? 1 : 0;
                }
            }
            Platform::PostQuitEvent();
        }
    };
    TestSupport::RunGameToEnd(engine);
    return result;
}

TEST(PlayerPlaybackTest, ARecordedRunCrossesTheLevelToTheSameEndOnEveryRun) {
    const RunResult first = PlayRecordedRun();
    EXPECT_FALSE(first.exploded);
    EXPECT_EQ(first.jumpSounds, 2);
    EXPECT_TRUE(first.messages.empty()) << first.messages.front();
    // Past the step at x 30 and the pit at x 50 to 56, back on the floor, whose top at y 23
    // holds up the bottom of the runner's box, 1.8 units below its middle.
    EXPECT_GT(first.end.x, 60.0f);
    EXPECT_NEAR(first.end.y, 24.8f, 0.05f);

    const RunResult second = PlayRecordedRun();
    EXPECT_EQ(second.end.x, first.end.x);
    EXPECT_EQ(second.end.y, first.end.y);
}

}  // namespace
