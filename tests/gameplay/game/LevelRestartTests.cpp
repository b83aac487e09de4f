#include "LevelRestartRuns.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using GameRun::Frame;

std::vector<Frame> FramesOfLevel(const GameRun::Result& run, size_t levelsStarted) {
    std::vector<Frame> frames;
    std::copy_if(run.frames.begin(), run.frames.end(), std::back_inserter(frames), [&](const Frame& frame) { return frame.levelsStarted == levelsStarted; });
    return frames;
}

// Each way of losing the runner leaves the view on a scene with nothing to steer. Two seconds
// later (a claw first brings what it took home to the wall, which takes it a moment) the level
// starts again from the last checkpoint passed, as the pause menu's Restart does, and the player
// steers a runner again.
TEST(LevelRestartTest, EveryWayOfLosingTheRunnerEndsInARestartFromTheLastCheckpoint) {
    constexpr int TwoSeconds = 120;
    constexpr int TwoAndAHalfSeconds = 150;
    for (const LevelRestartRuns::Death& death : LevelRestartRuns::Deaths) {
        SCOPED_TRACE(death.name);
        const GameRun::Result run = LevelRestartRuns::Play(death);
        ASSERT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.err, "");
        ASSERT_EQ(run.levelsStarted, (std::vector<std::string>{death.level, death.restartedLevel}));

        const std::vector<Frame> lost = FramesOfLevel(run, 1);
        const std::vector<Frame> again = FramesOfLevel(run, 2);
        const auto stranded = std::find_if(lost.rbegin(), lost.rend(), [](const Frame& frame) { return frame.playerCanGoOn; }).base();
        ASSERT_NE(stranded, lost.begin()) << "the player never steered";
        ASSERT_NE(stranded, lost.end()) << "the player could go on until the level ended";
        EXPECT_EQ(stranded->runnerThere, !death.runnerBursts);
        EXPECT_EQ(stranded->headThere, death.headTaken);
        EXPECT_EQ(stranded->headTaken, death.headTaken);

        ASSERT_FALSE(again.empty());
        const int delay = again.front().number - (stranded - 1)->number;
        EXPECT_GE(delay, TwoSeconds);
        EXPECT_LE(delay, TwoAndAHalfSeconds);
        EXPECT_EQ(again.front().runner.x, death.restartX);
        EXPECT_TRUE(again.back().runnerHasControl);
    }
}

// Put back at the checkpoint, a runner that runs right at full speed has about 3 s before it
// reaches the hazard, where it bursts.
TEST(LevelRestartTest, TheCheckpointLeavesThreeSecondsOfRunningBeforeTheHazard) {
    constexpr int ThreeSeconds = 180;
    const GameRun::Result run = GameRun::PlayWithKeys("Level_1b", {{VirtualKey::Right, 1, LevelRestartRuns::ToTheEnd}}, 600,
                                                      [](const GameRun::Result& run) { return !run.frames.empty() && !run.frames.back().runnerThere; });
    ASSERT_TRUE(run.messages.empty()) << run.messages.front();
    const auto steered = std::find_if(run.frames.begin(), run.frames.end(), [](const Frame& frame) { return frame.runnerHasControl; });
    const auto burst = std::find_if(steered, run.frames.end(), [](const Frame& frame) { return !frame.runnerHasControl; });
    ASSERT_NE(steered, run.frames.end());
    ASSERT_NE(burst, run.frames.end());
    EXPECT_GE(burst->number - steered->number, ThreeSeconds);
    EXPECT_NEAR((burst - 1)->runner.x, 130.0f, 1.0f);
    EXPECT_FALSE(burst->runnerThere);
}

}  // namespace
