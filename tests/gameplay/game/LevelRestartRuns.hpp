#pragma once

#include "GameRunSupport.hpp"
#include "presentation/input/VirtualKey.hpp"

#include <functional>
#include <vector>

namespace LevelRestartRuns {

using GameRun::ToTheEnd;

// A way of losing the runner, played on the keyboard from a level's start.
struct Death {
    const char* name;
    const char* shortName;  // names its pictures
    const char* level;
    std::vector<GameRun::HeldKey> keys;
    bool runnerBursts;  // the runner's body is gone, else it stands without its head
    bool headTaken;     // a claw holds the head, else the head fell out of the level
    const char* restartedLevel;  // the level of the last checkpoint passed
    float restartX;              // where the runner starts there
};

// Frames are counted from the game's start; the first level starts on frame 1.
inline const std::vector<Death> Deaths = {
    // Onto the step and the platform, through the rising door, over the spikes and over the
    // checkpoint; the jump at the hazard comes too late: the body bursts against it in the air,
    // and the head flies over it and hops on alone into the wide pit.
    {"the body bursts on the hazard", "hazard", "Level_1",
     {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Up, 46, 60}, {VirtualKey::Up, 425, 439}, {VirtualKey::Up, 690, 704}}, true, false,
     "Level_1b", 94.0f},
    // A shot breaks the debris in the tunnel; over the crates' pit, past the wall's trigger, up to
    // the debris step; then back into the chasing wall, whose claws take the runner and then its
    // thrown head.
    {"the claws take the runner", "claws", "Level_2",
     {{VirtualKey::Right, 1, 300}, {VirtualKey::Space, 63, 63}, {VirtualKey::Up, 102, 116}, {VirtualKey::Left, 301, ToTheEnd}}, true, true,
     "Level_2", 6.0f},
    // On the platform the runner throws its head, which hops on into the first pit.
    {"the thrown head falls into a pit", "pit", "Level_1",
     {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Up, 46, 60}, {VirtualKey::H, 151, 151}}, false, false, "Level_1", 8.0f},
};

// How long a run goes on after the level has started again: a second.
constexpr size_t FramesAfterRestart = 60;

// Plays the death until the level has started again and run for FramesAfterRestart, or for at
// most 30 seconds.
inline GameRun::Result Play(const Death& death, const std::function<void(Engine&, const GameRun::Frame&)>& onFrame = {}) {
    constexpr int FrameLimit = 1800;
    return GameRun::PlayWithKeys(
        death.level, death.keys, FrameLimit,
        [](const GameRun::Result& run) {
            return run.frames.size() >= FramesAfterRestart && run.frames[run.frames.size() - FramesAfterRestart].levelsStarted == 2;
        },
        onFrame);
}

}  // namespace LevelRestartRuns
