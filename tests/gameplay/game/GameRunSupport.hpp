#pragma once

#include "common/GamePlayback.hpp"
#include "common/HeadlessGame.hpp"
#include "common/ScratchFolder.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/GameState.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/LaserBeam.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/components/wall/WallComp.hpp"
#include "platform/window/WindowEvent.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace GameRun {

// What one frame of a gameplay level showed.
struct Frame {
    int number = 0;  // counted from the game's start
    std::string level;
    Vec3 view;                 // the main camera's position
    Vec3 runner;               // "MainPlayer", the runner's first body
    bool runnerHasControl = false;
    bool waitingBodyHasControl = false;  // "WaitingBody", which the thrown head docks onto
    bool headThrown = false;   // "Head" flies on its own
    Vec3 head;
    bool debrisStands = false;  // "Debris" is still there
    bool shotFlying = false;    // a laser shot is in flight
    Vec3 nearestShot;           // the flying shot nearest to the debris block
    bool wallRunning = false;
    float wallX = 0.0f;
    float levelEndX = 0.0f;  // FactoryAccess::LevelEndPoint
};

// What a run through the game's levels showed.
struct Result {
    std::vector<std::string> levelsStarted;  // in order
    std::vector<Frame> frames;               // of the gameplay levels
    bool creditsShown = false;               // the credits level has its "Credits" object
    std::vector<std::string> messages;
    std::string out;
    std::string err;
};

inline Vec3 TranslationOf(IEntity* object) { return object != nullptr ? object->GetTransform()->Translation : Vec3{}; }

inline bool HasControl(IEntity* body) {
    auto* player = body != nullptr ? dynamic_cast<PlayerController*>(body->GetComponent(ComponentType::PlayerController)) : nullptr;
    return player != nullptr && player->hasControl;
}

// The gameplay facts of the frame.
inline Frame Observe(Engine& engine, int number, const std::string& level) {
    FactoryManager& factory = *engine.factory;
    Frame frame;
    frame.number = number;
    frame.level = level;
    frame.view = engine.graphics->GetMainCamera()->GetPosition();
    IEntity* runner = factory.FindObjectByName("MainPlayer");
    frame.runner = TranslationOf(runner);
    frame.runnerHasControl = HasControl(runner);
    frame.waitingBodyHasControl = HasControl(factory.FindObjectByName("WaitingBody"));
    IEntity* head = factory.FindObjectByName("Head");
    frame.head = TranslationOf(head);
    frame.headThrown = head != nullptr && !frame.runnerHasControl && !frame.waitingBodyHasControl;
    IEntity* debris = factory.FindObjectByName("Debris");
    frame.debrisStands = debris != nullptr;
    const Vec3 debrisPlace = TranslationOf(debris);
    float nearest = 1e9f;
    for (IEntity* object : FactoryAccess::Instance->GetObjects()) {
        auto* shot = object != nullptr ? static_cast<LaserBeam*>(object->GetComponent(ComponentType::LaserBeam)) : nullptr;
        if (shot == nullptr || !shot->IsFlying()) {
            continue;
        }
        frame.shotFlying = true;
        const Vec3 place = TranslationOf(object);
        const float distance = std::abs(place.x - debrisPlace.x) + std::abs(place.y - debrisPlace.y);
        if (distance < nearest) {
            nearest = distance;
            frame.nearestShot = place;
        }
    }
    if (WallComp* wall = factory.GetWall(); wall != nullptr && factory.FindObjectByName("Wall") != nullptr) {
        frame.wallRunning = wall->IsRunning();
        frame.wallX = TranslationOf(wall->GetOwner()).x;
    }
    frame.levelEndX = FactoryAccess::Instance->LevelEndPoint.x;
    return frame;
}

// The game over a copy of the repository's assets with its scripts, headless or in a window,
// playing back the recorded pad input of the test fixtures (made by scripts/generate-playbacks)
// from the first gameplay level "Level_1" on: each level that starts plays its own recording,
// "Level_1Playback.json" and "Level_2Playback.json", and the credits an empty one. The run ends a
// few frames after the credits start, or at the frame limit. Standard output and error are
// captured meanwhile. onLastGameplayFrame sees the game at the end of the last frame of each
// gameplay level.
inline Result PlayAllLevels(const std::function<void(Engine&, const std::string& level)>& onLastGameplayFrame = {}) {
    namespace fs = std::filesystem;
    constexpr int FrameLimit = 6000;
    constexpr int FramesOfCredits = 5;
    TestSupport::ScratchFolder folder("game-run");
    fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
    for (const char* recording : {"Level_1Playback.json", "Level_2Playback.json"}) {
        fs::copy(fs::absolute("tests/gameplay/game/fixtures") / recording, folder.Path() / recording);
    }
    // The credits wait for no input.
    folder.Write("CreditsPlayback.json", "{\n}\n");
    TestSupport::SwitchOnPlayback(folder);
    TestSupport::WorkingDirectory inFolder(folder.Path());

    Result result;
    int creditsFrames = 0;
    bool changing = true;
    TestSupport::GameOutput output = TestSupport::PlayHeadlessGame(MenuState, "Level_1", [&](Engine& engine, int frame) {
        if (changing && GameState != LevelChangeState) {
            result.levelsStarted.push_back(NextLevelName);
        }
        const std::string& level = result.levelsStarted.empty() ? NextLevelName : result.levelsStarted.back();
        changing = GameState == LevelChangeState;
        if (GameState == GameplayState || (changing && StateOfLevel(level) == GameplayState)) {
            result.frames.push_back(Observe(engine, frame, level));
            if (changing && onLastGameplayFrame) {
                onLastGameplayFrame(engine, level);
            }
        }
        if (level == "Credits" && ++creditsFrames == FramesOfCredits) {
            result.creditsShown = engine.factory->FindObjectByName("Credits") != nullptr;
            Platform::PostQuitEvent();
        }
        if (frame == FrameLimit) {
            Platform::PostQuitEvent();
        }
    });
    result.messages = std::move(output.messages);
    result.out = std::move(output.out);
    result.err = std::move(output.err);
    return result;
}

}  // namespace GameRun
