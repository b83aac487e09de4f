#pragma once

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
#include "platform/os/MessageBox.hpp"
#include "platform/window/WindowEvent.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace GameRun {

// What a run of the first gameplay level showed.
struct Result {
    // The level that the next level change loads, each time it changed: the level itself, then
    // what its checkpoint and its exit name.
    std::vector<std::string> nextLevels;
    int levelChangeFrame = 0;  // the frame whose update ended the first level
    Vec3 runnerAtExit;         // where its runner stood then
    bool nextLevelStarted = false;
    bool nextRunnerHasControl = false;  // the next level's head docked onto its body
    std::vector<std::string> messages;
};

// The game over a copy of the repository's assets, headless or in a window, playing back the
// recorded pad input "Level_1Playback.json" of the test fixtures on the first gameplay level
// "Level_1" from its start: the runner crosses the level, reaches its checkpoint and its exit,
// and the game loads the next level, "Level_2", which gets an empty recording. Once the next
// level has run a few frames, the game quits; just before, onLastFrame sees the game as it is.
inline Result PlayFirstLevel(const std::function<void(Engine&)>& onLastFrame = {}) {
    namespace fs = std::filesystem;
    constexpr int FrameLimit = 3000;
    constexpr int FramesOfNextLevel = 5;
    TestSupport::ScratchFolder folder("game-run");
    fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
    for (const char* recording : {"Level_1Playback.json", "Level_2Playback.json"}) {
        fs::copy(fs::absolute("tests/gameplay/game/fixtures") / recording, folder.Path() / recording);
    }
    TestSupport::SwitchOnPlayback(folder);
    TestSupport::WorkingDirectory inFolder(folder.Path());

    Result result;
    Platform::SetMessageBoxSink([&result](const char* text, const char*) { result.messages.emplace_back(text); });
    // Each frame lasts longer than the longest frame time, so every frame advances 1/60 s.
    TestSupport::FrameStepper clock(17000);
    Engine engine("Quorrin", 0, false, nullptr);
    engine.SetClock(clock);
    if (!engine.Initialize()) {
        result.messages.emplace_back("the engine did not start");
        return result;
    }
    SetNextLevel(MenuState, "Level_1");
    int nextLevelFrames = 0;
    clock.onFrameEnd = [&](int frame) {
        if (result.nextLevels.empty() || result.nextLevels.back() != NextLevelName) {
            result.nextLevels.push_back(NextLevelName);
        }
        IEntity* runner = engine.factory->FindObjectByName("MainPlayer");
        if (GameState == LevelChangeState && result.levelChangeFrame == 0) {
            result.levelChangeFrame = frame;
            result.runnerAtExit = runner != nullptr ? runner->GetTransform()->Translation : Vec3{};
        }
        if (result.levelChangeFrame != 0 && GameState == GameplayState && ++nextLevelFrames == FramesOfNextLevel) {
            result.nextLevelStarted = engine.factory->FindObjectByName("Wall") != nullptr;
            auto* player = runner != nullptr ? dynamic_cast<PlayerController*>(runner->GetComponent(ComponentType::PlayerController)) : nullptr;
            result.nextRunnerHasControl = player != nullptr && player->hasControl;
            if (onLastFrame) {
                onLastFrame(engine);
            }
            Platform::PostQuitEvent();
        }
        if (frame == FrameLimit) {
            Platform::PostQuitEvent();
        }
    };
    TestSupport::RunGameToEnd(engine);
    return result;
}

}  // namespace GameRun
