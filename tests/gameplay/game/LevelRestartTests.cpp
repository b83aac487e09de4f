#include "LevelRestartRuns.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using GameRun::Frame;
using GameRun::ToTheEnd;

std::vector<Frame> FramesOfLevel(const GameRun::Result& run, size_t levelsStarted) {
    std::vector<Frame> frames;
    std::copy_if(run.frames.begin(), run.frames.end(), std::back_inserter(frames), [&](const Frame& frame) { return frame.levelsStarted == levelsStarted; });
    return frames;
}

// Each way of losing the runner leaves the view on a scene with nothing to steer. Two seconds
// later (a claw first brings what it took home to the wall, which takes it a moment) the level
// starts again from the last checkpoint passed, as the pause menu's Restart does, and the player
// steers a runner again. The first frame of the level started again shows the view where the
// level places it, at the runner but inside the level's edges, and the head docked on the body.
TEST(LevelRestartTest, EveryWayOfLosingTheRunnerEndsInARestartFromTheLastCheckpoint) {
    constexpr int TwoSeconds = 120;
    constexpr int TwoAndThreeQuarterSeconds = 165;
    // The levels' left edge is at -1 and the view 60 units wide; the camera stands 4 units above
    // the runner's start, on the ground at 28.
    constexpr float LeftmostView = 29.0f;
    constexpr float ViewHeight = 32.0f;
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
        EXPECT_LE(delay, TwoAndThreeQuarterSeconds);
        EXPECT_EQ(again.front().runner.x, death.restartX);
        EXPECT_TRUE(again.back().runnerHasControl);

        EXPECT_EQ(again.front().view.x, std::max(death.restartX, LeftmostView));
        EXPECT_EQ(again.front().view.y, ViewHeight);
        EXPECT_TRUE(again.front().runnerHasControl);
        EXPECT_FALSE(again.front().headShownApart);
    }
}

// Falling into the wide pit of the first level, the runner lands on the spikes along its bottom:
// at once its body bursts into its parts, what is left of it moves no more, and 1.5 s later the
// level starts again from its checkpoint.
TEST(LevelRestartTest, ADeathOnThePitSpikesShowsAtOnce) {
    const GameRun::Result run = GameRun::PlayWithKeys("Level_1b", {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Up, 165, 180}}, 600,
                                                      [](const GameRun::Result& run) { return !run.frames.empty() && run.frames.back().levelsStarted == 2; });
    ASSERT_TRUE(run.messages.empty()) << run.messages.front();
    const auto died = std::find_if(run.frames.begin(), run.frames.end(), [](const Frame& frame) { return frame.runnerThere && !frame.runnerAlive; });
    ASSERT_NE(died, run.frames.end());
    EXPECT_GT(died->runner.x, 156.0f) << "in the wide pit";
    EXPECT_EQ((died - 1)->runnerParts, 14u);
    EXPECT_EQ(died->runnerParts, 0u);
    const auto restart = std::find_if(died, run.frames.end(), [](const Frame& frame) { return frame.levelsStarted == 2; });
    ASSERT_GT(restart - died, 10);
    for (auto frame = died; frame != restart; ++frame) {
        ASSERT_EQ(frame->runner.x, died->runner.x) << "frame " << frame->number;
        ASSERT_FALSE(frame->runnerHasControl) << "frame " << frame->number;
    }
    const Frame& restarted = run.frames.back();
    EXPECT_EQ(restarted.level, "Level_1b");
    EXPECT_EQ(restarted.number - died->number, 92);  // 1.5 s of frames after the death's, and the level's first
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
