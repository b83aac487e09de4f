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
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/LaserBeam.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/components/wall/WallComp.hpp"
#include "platform/input/ScriptedInputSource.hpp"
#include "platform/os/Random.hpp"
#include "platform/window/WindowEvent.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"

#include <algorithm>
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
    size_t levelsStarted = 0;  // in the run so far, this frame's level included
    Vec3 view;                 // the main camera's position
    Vec3 runner;               // "MainPlayer", the runner's first body
    bool runnerHasControl = false;
    bool waitingBodyHasControl = false;  // "WaitingBody", which the thrown head docks onto
    bool headThrown = false;   // "Head" flies on its own
    Vec3 head;
    bool runnerThere = false;  // "MainPlayer" has not burst
    bool runnerAlive = false;  // "MainPlayer" is there and has touched no kill zone
    size_t runnerParts = 0;    // the body parts still on "MainPlayer"
    bool headShownApart = false;  // the "Head" object shows, not as the body's own head part
    Vec3 lift;                    // "Lift", the first level's lift
    bool headThere = false;    // "Head" has not fallen out of the level
    bool headTaken = false;    // a claw holds "Head"
    bool playerCanGoOn = false;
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

// The player has something left to steer: a body with its head, or a head on its own, that no
// claw holds.
inline bool PlayerCanGoOn(FactoryManager& factory) {
    for (IEntity* object : factory.GetObjects()) {
        if (object == nullptr || object->grabClaimed) {
            continue;
        }
        if (HasControl(object)) {
            return true;
        }
        auto* head = static_cast<HeadController*>(object->GetComponent(ComponentType::HeadController));
        if (head != nullptr && head->GetState() != HeadController::Docked && head->GetState() != HeadController::InTube) {
            return true;
        }
    }
    return false;
}

// Follows the levels of a run at the end of each frame: a level has started on the first frame
// after a level change that does not change the level again.
struct LevelTracker {
    std::vector<std::string>& started;
    bool changing = true;

    void FrameEnded() {
        if (changing && GameState != LevelChangeState) {
            started.push_back(NextLevelName);
        }
        changing = GameState == LevelChangeState;
    }

    // The level that the frame played.
    const std::string& Level() const { return started.empty() ? NextLevelName : started.back(); }

    // The frame played a gameplay level, or ended one.
    bool InGameplay() const { return GameState == GameplayState || (changing && StateOfLevel(Level()) == GameplayState); }
};

// The gameplay facts of the frame.
inline Frame Observe(Engine& engine, int number, const LevelTracker& levels) {
    FactoryManager& factory = *engine.factory;
    Frame frame;
    frame.number = number;
    frame.level = levels.Level();
    frame.levelsStarted = levels.started.size();
    frame.view = engine.graphics->GetMainCamera()->GetPosition();
    IEntity* runner = factory.FindObjectByName("MainPlayer");
    frame.runner = TranslationOf(runner);
    frame.runnerHasControl = HasControl(runner);
    frame.waitingBodyHasControl = HasControl(factory.FindObjectByName("WaitingBody"));
    IEntity* head = factory.FindObjectByName("Head");
    frame.head = TranslationOf(head);
    frame.headThrown = head != nullptr && !frame.runnerHasControl && !frame.waitingBodyHasControl;
    frame.runnerThere = runner != nullptr;
    auto* body = runner != nullptr ? static_cast<PlayerController*>(runner->GetComponent(ComponentType::PlayerController)) : nullptr;
    frame.runnerAlive = body != nullptr && body->alive;
    if (runner != nullptr) {
        const std::vector<IEntity*>& parts = runner->GetChildren();
        frame.runnerParts = static_cast<size_t>(std::count_if(parts.begin(), parts.end(), [](const IEntity* part) { return part != nullptr; }));
    }
    frame.headShownApart = head != nullptr && head->IsVisible();
    frame.lift = TranslationOf(factory.FindObjectByName("Lift"));
    frame.headThere = head != nullptr;
    frame.headTaken = head != nullptr && head->grabClaimed;
    frame.playerCanGoOn = PlayerCanGoOn(factory);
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
    LevelTracker levels{result.levelsStarted};
    TestSupport::GameOutput output = TestSupport::PlayHeadlessGame(MenuState, "Level_1", [&](Engine& engine, int frame) {
        levels.FrameEnded();
        const std::string& level = levels.Level();
        if (levels.InGameplay()) {
            result.frames.push_back(Observe(engine, frame, levels));
            if (levels.changing && onLastGameplayFrame) {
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

// The last frame of a key held to the end of a run.
inline constexpr int ToTheEnd = 1 << 30;

// A key held on the keyboard from frame `from` to frame `to`, both included, counted from the
// game's start.
struct HeldKey {
    int key;
    int from;
    int to;
};

// The game over a copy of the repository's assets, headless or in a window, from the gameplay
// level given on, with the keys held as a player holds them. The run ends after the frame limit,
// or once `done` says so of the run so far; onFrame sees the game at the end of each gameplay
// frame, with what the frame showed.
inline Result PlayWithKeys(const std::string& firstLevel, const std::vector<HeldKey>& keys, int frameLimit,
                           const std::function<bool(const Result&)>& done,
                           const std::function<void(Engine&, const Frame&)>& onFrame = {}) {
    namespace fs = std::filesystem;
    TestSupport::ScratchFolder folder("keyboard-run");
    fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
    TestSupport::WorkingDirectory inFolder(folder.Path());
    Platform::ScriptedInputSource keyboard;
    // The claws aim with the random generator: seeded, the run plays the same each time.
    constexpr unsigned int RandomSeed = 1;
    Platform::srand(RandomSeed);

    Result result;
    LevelTracker levels{result.levelsStarted};
    TestSupport::GameOutput output = TestSupport::PlayHeadlessGame(MenuState, firstLevel, [&](Engine& engine, int frame) {
        // Held from the next frame's input update on.
        for (const HeldKey& held : keys) {
            keyboard.SetKeyDown(held.key, false);
        }
        for (const HeldKey& held : keys) {
            if (frame + 1 >= held.from && frame + 1 <= held.to) {
                keyboard.SetKeyDown(held.key, true);
            }
        }
        levels.FrameEnded();
        if (levels.InGameplay()) {
            result.frames.push_back(Observe(engine, frame, levels));
            if (onFrame) {
                onFrame(engine, result.frames.back());
            }
        }
        if (frame == frameLimit || done(result)) {
            Platform::PostQuitEvent();
        }
    });
    result.messages = std::move(output.messages);
    result.out = std::move(output.out);
    result.err = std::move(output.err);
    return result;
}

}  // namespace GameRun
