#include "GameRunSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using GameRun::Frame;

// The view is 60 units wide; the edges of the levels are those their data files give the camera
// script, and the view never looks lower than 30.
constexpr float HalfViewWidth = 30.0f;
constexpr float LowestView = 30.0f;
struct LevelEdges {
    const char* level;
    float left;
    float right;
};
constexpr LevelEdges Edges[] = {{"Level_1", -1.0f, 327.0f}, {"Level_2", -1.0f, 223.0f}};

std::vector<Frame> FramesOf(const GameRun::Result& run, const std::string& level) {
    std::vector<Frame> frames;
    std::copy_if(run.frames.begin(), run.frames.end(), std::back_inserter(frames), [&](const Frame& frame) { return frame.level == level; });
    return frames;
}

// The first frame from start on that passes the test; the end when none does.
template <typename Test>
std::vector<Frame>::const_iterator FirstFrom(const std::vector<Frame>& frames, std::vector<Frame>::const_iterator start, Test test) {
    return std::find_if(start, frames.end(), test);
}

TEST(GameRunTest, ARecordedRunPlaysEveryLevelWithItsScriptsToTheCredits) {
    const GameRun::Result run = GameRun::PlayAllLevels();
    ASSERT_TRUE(run.messages.empty()) << run.messages.front();
    EXPECT_EQ(run.levelsStarted, (std::vector<std::string>{"Level_1", "Level_2", "Credits"}));
    EXPECT_TRUE(run.creditsShown);
    // The scripts compiled, and nothing was reported on standard error: no compile error, no
    // script exception.
    EXPECT_NE(run.out.find("Compiling scripts \nMivra Initialized\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");

    const std::vector<Frame> first = FramesOf(run, "Level_1");
    const std::vector<Frame> second = FramesOf(run, "Level_2");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());

    // The view follows the runner sideways from the start, and never shows what lies beyond a
    // level's edges or below its ground.
    for (const LevelEdges& edges : Edges) {
        const std::vector<Frame> frames = FramesOf(run, edges.level);
        // Both runners start near the left edge: from the first frame on the view stands as
        // near them as the edge allows, and shows the head docked on the body.
        EXPECT_EQ(frames[0].view.x, edges.left + HalfViewWidth) << edges.level;
        EXPECT_TRUE(frames[0].runnerHasControl) << edges.level;
        EXPECT_FALSE(frames[0].headShownApart) << edges.level;
        for (auto frame = frames.begin(); frame != frames.end(); ++frame) {
            ASSERT_GE(frame->view.x - HalfViewWidth, edges.left - 0.05f) << "frame " << frame->number;
            ASSERT_LE(frame->view.x + HalfViewWidth, edges.right + 0.05f) << "frame " << frame->number;
            ASSERT_GE(frame->view.y, LowestView - 0.05f) << "frame " << frame->number;
        }
    }
    for (const Frame& frame : first) {
        if (frame.runnerHasControl && frame.runner.x > 40.0f && frame.runner.x < 240.0f) {
            ASSERT_NEAR(frame.view.x, frame.runner.x, 6.0f) << "frame " << frame.number;
        }
    }

    // At the locked door of the first level the runner throws its head: the view follows the
    // head across while the body waits, until the head docks onto the body waiting behind the
    // door, which then runs on.
    const auto thrown = FirstFrom(first, first.begin(), [](const Frame& frame) { return frame.headThrown; });
    ASSERT_NE(thrown, first.end());
    const auto docked = FirstFrom(first, thrown, [](const Frame& frame) { return frame.waitingBodyHasControl; });
    ASSERT_NE(docked, first.end());
    const Frame& lastFlight = *(docked - 1);
    EXPECT_TRUE(std::all_of(thrown, docked, [&](const Frame& frame) { return frame.headThrown && frame.runner.x == thrown->runner.x; }));
    EXPECT_GT(lastFlight.head.x, thrown->runner.x + 10.0f);
    EXPECT_GT(lastFlight.view.x, thrown->view.x + 10.0f);
    EXPECT_NEAR(lastFlight.view.x, lastFlight.head.x, 3.0f);
    for (auto frame = thrown; frame != docked; ++frame) {
        ASSERT_GE(frame->view.x, (frame - 1)->view.x) << "frame " << frame->number;
    }
    EXPECT_TRUE(first.back().waitingBodyHasControl);

    // In the second level's tunnel a debris block holds the runner up until a shot breaks it.
    const auto broken = FirstFrom(second, second.begin(), [](const Frame& frame) { return !frame.debrisStands; });
    ASSERT_NE(broken, second.begin());
    ASSERT_NE(broken, second.end());
    const Frame& lastStanding = *(broken - 1);
    EXPECT_TRUE(lastStanding.shotFlying);
    EXPECT_NEAR(lastStanding.nearestShot.x, 20.0f, 1.5f);
    EXPECT_NEAR(lastStanding.nearestShot.y, 30.0f, 1.5f);
    EXPECT_TRUE(std::all_of(second.begin(), broken, [](const Frame& frame) { return frame.runner.x < 19.0f; }));
    EXPECT_TRUE(std::none_of(broken, second.end(), [](const Frame& frame) { return frame.debrisStands; }));
    EXPECT_GT(second.back().runner.x, 200.0f);

    // The wall chases the runner for seconds and stops once it has passed the end point that
    // the level's LevelEnd script gives, 145, by 5.
    EXPECT_TRUE(std::all_of(second.begin(), second.end(), [](const Frame& frame) { return frame.levelEndX == 145.0f; }));
    const auto chasing = FirstFrom(second, second.begin(), [](const Frame& frame) { return frame.wallRunning; });
    ASSERT_NE(chasing, second.end());
    const auto stopped = FirstFrom(second, chasing, [](const Frame& frame) { return !frame.wallRunning; });
    ASSERT_NE(stopped, second.end());
    EXPECT_GT(stopped->number - chasing->number, 5 * 60);
    EXPECT_GT(stopped->wallX, 150.0f);
    EXPECT_LT(stopped->wallX, 151.0f);
    EXPECT_TRUE(std::all_of(stopped, second.end(), [&](const Frame& frame) { return !frame.wallRunning && frame.wallX == stopped->wallX; }));

    // The run is the same each time.
    const GameRun::Result again = GameRun::PlayAllLevels();
    ASSERT_EQ(again.frames.size(), run.frames.size());
    EXPECT_EQ(again.frames.back().number, run.frames.back().number);
    EXPECT_EQ(again.frames.back().runner.x, run.frames.back().runner.x);
}

}  // namespace
