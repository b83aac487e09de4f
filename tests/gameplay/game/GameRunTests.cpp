#include "GameRunSupport.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GameRunTest, ARecordedRunCrossesTheFirstLevelPastItsCheckpointToItsExitAndTheNextLevelStarts) {
    const GameRun::Result first = GameRun::PlayFirstLevel();
    EXPECT_TRUE(first.messages.empty()) << first.messages.front();
    EXPECT_EQ(first.nextLevels, (std::vector<std::string>{"Level_1", "Level_1b", "Level_2"}));
    // The exit stands at x 244 on the far side of the spawner's bridge.
    EXPECT_GT(first.runnerAtExit.x, 240.0f);
    EXPECT_TRUE(first.nextLevelStarted);
    EXPECT_TRUE(first.nextRunnerHasControl);

    const GameRun::Result second = GameRun::PlayFirstLevel();
    EXPECT_EQ(second.levelChangeFrame, first.levelChangeFrame);
    EXPECT_EQ(second.runnerAtExit.x, first.runnerAtExit.x);
}

}  // namespace
