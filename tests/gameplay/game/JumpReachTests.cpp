#include "GameRunSupport.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/input/VirtualKey.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using GameRun::Frame;
using GameRun::HeldKey;
using GameRun::ToTheEnd;

// The runner, steered from the first frames on, is put down where a test starts it on this frame;
// the frames of a jump count from there.
constexpr int PutDownFrame = 30;

// A jump as a player makes it with Up: the take-off held for a while, and maybe a second jump
// after a pause.
struct Jump {
    const char* name;
    int takeOff;  // frames after the runner was put down
    int held;
    int secondJump;  // frames after the take-off; 0 for none
    int secondHeld;
};

// What the frames of the first level showed from the one on which the runner, with Right held
// and jumping as given, was put down at (x, y), and the level that was to be loaded next at the
// end of each.
struct ReachRun {
    bool putDown = false;
    std::vector<Frame> frames;
    std::vector<std::string> nextLevels;
    std::vector<std::string> messages;
    std::string err;
};

ReachRun PlayFrom(const std::string& level, Vec2 place, const Jump& jump, int frames) {
    std::vector<HeldKey> keys = {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Up, PutDownFrame + jump.takeOff, PutDownFrame + jump.takeOff + jump.held}};
    if (jump.secondJump != 0) {
        const int second = PutDownFrame + jump.takeOff + jump.secondJump;
        keys.push_back({VirtualKey::Up, second, second + jump.secondHeld});
    }
    ReachRun reach;
    const GameRun::Result run = GameRun::PlayWithKeys(
        level, keys, PutDownFrame + frames, [](const GameRun::Result&) { return false; },
        [&](Engine& engine, const Frame& frame) {
            if (frame.number == PutDownFrame && frame.runnerHasControl) {
                IEntity* runner = engine.factory->FindObjectByName("MainPlayer");
                runner->GetTransform()->Translation.x = place.x;
                runner->GetTransform()->Translation.y = place.y;
                runner->rigidBody->Position = place;
                reach.putDown = true;
            } else if (reach.putDown) {
                reach.frames.push_back(frame);
                reach.nextLevels.push_back(NextLevelName);
            }
        });
    reach.messages = run.messages;
    reach.err = run.err;
    return reach;
}

float HighestRunner(const std::vector<Frame>& frames) {
    return std::max_element(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.runner.y < b.runner.y; })->runner.y;
}

// The first level's checkpoint stands on the floor at x 94, 12 units after the spikes. However the
// runner jumps over the spikes, and so over the checkpoint or onto it, it takes the checkpoint:
// the level to load next, after a death or a restart, is "Level_1b" once it has passed it.
TEST(JumpReachTest, TheCheckpointIsTakenAtAnyHeightTheRunnerPassesIt) {
    // Put down on the floor between the rising door and the spikes, 8 units before them.
    constexpr Vec2 BeforeTheSpikes{74.0f, 28.8f};
    constexpr float CheckpointX = 94.0f;
    constexpr float FloorCheckpointTop = 29.0f;
    const Jump jumps[] = {
        {"a held jump and a second jump at its top", 5, 24, 40, 15},
        {"a short jump and an early second jump", 5, 3, 15, 10},
    };
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(jump.name);
        const ReachRun run = PlayFrom("Level_1", BeforeTheSpikes, jump, 150);
        ASSERT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.err, "");
        ASSERT_TRUE(run.putDown);
        const auto over = std::find_if(run.frames.begin(), run.frames.end(), [](const Frame& frame) { return frame.runner.x >= CheckpointX; });
        const auto past = std::find_if(run.frames.begin(), run.frames.end(), [](const Frame& frame) { return frame.runner.x > CheckpointX + 2.0f; });
        ASSERT_NE(past, run.frames.end()) << "the runner did not get past the checkpoint";
        EXPECT_TRUE(past->runnerAlive);
        EXPECT_GT(over->runner.y - 1.8f, FloorCheckpointTop) << "the runner's feet, over the checkpoint";
        EXPECT_EQ(run.nextLevels[static_cast<size_t>(past - run.frames.begin())], "Level_1b");
    }
}

// The locked door of the first level (and of its second start) bars the way with the wall above
// it: no jump the runner has, standing at the door or running at it, takes it past the door's
// face at x 279. It stays before the door, alive and steered, for its head to go on alone.
TEST(JumpReachTest, NoJumpPassesTheLockedDoor) {
    // Put down on the step after the cliff, before the spawner whose bridge leads to the door.
    constexpr Vec2 OnTheStep{218.0f, 30.8f};
    constexpr float DoorFace = 279.0f;
    // Each jump takes the runner's middle above this, whatever stops it.
    constexpr float Jumped = 35.0f;
    const Jump jumps[] = {
        {"Up held 0.4 s, then again 0.25 s later for 0.3 s, at the door", 330, 24, 39, 18},
        {"the highest jump, at the door", 330, 30, 52, 18},
        {"the highest jump, running from the bridge", 210, 30, 52, 18},
        {"a running jump with an early second jump", 250, 12, 20, 15},
    };
    for (const char* level : {"Level_1", "Level_1b"}) {
        for (const Jump& jump : jumps) {
            SCOPED_TRACE(std::string(level) + ": " + jump.name);
            const ReachRun run = PlayFrom(level, OnTheStep, jump, 480);
            ASSERT_TRUE(run.messages.empty()) << run.messages.front();
            EXPECT_EQ(run.err, "");
            ASSERT_TRUE(run.putDown);
            EXPECT_GT(HighestRunner(run.frames), Jumped);
            const auto furthest = std::max_element(run.frames.begin(), run.frames.end(), [](const Frame& a, const Frame& b) { return a.runner.x < b.runner.x; });
            EXPECT_LT(furthest->runner.x, DoorFace - 0.15f) << "frame " << furthest->number << " at height " << furthest->runner.y;
            EXPECT_GT(run.frames.back().runner.x, DoorFace - 0.25f) << "at the door at last";
            EXPECT_TRUE(run.frames.back().runnerAlive);
            EXPECT_TRUE(run.frames.back().runnerHasControl);
        }
    }
}

}  // namespace
