#include "GameRunSupport.hpp"
#include "LevelRestartRuns.hpp"

#include "common/GLScreenshot.hpp"
#include "platform/graphics/RecordingDevice.hpp"
#include "platform/window/NativeWindow.hpp"
#include "presentation/graphics/GraphicsManager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

using TestSupport::Screenshot;

// The brown of dirt tiles.
bool IsDirt(const uint8_t* rgba) { return rgba[0] > 100 && rgba[0] < 160 && rgba[1] > 65 && rgba[1] < 110 && rgba[2] > 30 && rgba[2] < 80; }

// The red that the runner of pad 0 takes on once its head has docked, which no scenery of the
// levels shows (the hazard's spikes are a yellower red).
bool IsRunnerRed(const uint8_t* rgba) { return rgba[0] > 180 && rgba[1] < 80 && rgba[2] >= 60 && rgba[2] < 110; }

// Each way of losing the runner, played through OpenGL in the 800 x 600 window: the picture when
// nothing is left to steer, and on the level's last frame, shows no runner (at most a few red
// pixels of the burst parts lying about); a second after the level has started again from its
// last checkpoint, the runner stands in the picture in its red. With QUORRIN_SCREENSHOTS naming a folder, the three pictures of each are kept there as
// "restart-<death>-lost.png", "-stranded.png" and "-restarted.png".
TEST(GLGameRunTest, AfterTheRunnerIsLostThePictureShowsTheLevelStartingAgain) {
    for (const LevelRestartRuns::Death& death : LevelRestartRuns::Deaths) {
        SCOPED_TRACE(death.name);
        bool drawn = false;
        bool steered = false;
        size_t framesAgain = 0;
        std::map<std::string, Screenshot> shots;
        const GameRun::Result run = LevelRestartRuns::Play(death, [&](Engine& engine, const GameRun::Frame& frame) {
            drawn = dynamic_cast<Platform::RecordingDevice*>(engine.graphics->GetDevice()) == nullptr;
            if (!drawn) {
                return;
            }
            if (frame.levelsStarted == 1 && frame.playerCanGoOn) {
                steered = true;
                shots.erase("lost");
            } else if (frame.levelsStarted == 1 && steered && shots.count("lost") == 0) {
                shots["lost"] = Screenshot::Take(engine.width, engine.height);
            }
            if (frame.levelsStarted == 1 && GameState == LevelChangeState) {
                shots["stranded"] = Screenshot::Take(engine.width, engine.height);
            }
            if (frame.levelsStarted == 2 && ++framesAgain == LevelRestartRuns::FramesAfterRestart) {
                shots["restarted"] = Screenshot::Take(engine.width, engine.height);
            }
        });
        if (!drawn) {
            GTEST_SKIP() << "no display";
        }
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        if (const char* folder = std::getenv("QUORRIN_SCREENSHOTS")) {
            std::filesystem::create_directories(folder);
            for (const auto& [moment, shot] : shots) {
                const std::string name = std::string("restart-") + death.shortName + "-" + moment + ".png";
                EXPECT_TRUE(shot.Save((std::filesystem::path(folder) / name).string()));
            }
        }
        ASSERT_EQ(shots.size(), 3u);
        const auto runnerRed = [](const Screenshot& shot) { return shot.Count(0, 0, shot.width, shot.height, &IsRunnerRed); };
        constexpr int StandingRunner = 30;
        constexpr int BurstParts = 10;
        EXPECT_LE(runnerRed(shots["lost"]), BurstParts);
        EXPECT_LE(runnerRed(shots["stranded"]), BurstParts);
        EXPECT_GT(runnerRed(shots["restarted"]), StandingRunner);
    }
}

// The recorded run through the levels, drawn through OpenGL in an 800 x 600 window under a real
// display (Xvfb in the OpenGL test run), pictures the last frame of each gameplay level. The last
// one, the second level's, shows its runner at the exit before the high end wall of dirt, which
// fills the top right of the picture; the first level ends at a sky with only its thin edge
// column of dirt there. With the environment variable QUORRIN_SCREENSHOTS naming a folder, the
// pictures are kept there as "<level>.png".
TEST(GLGameRunTest, TheRecordedRunEndsShowingTheSecondLevelsEndWall) {
    // Without a display the run would draw nothing; GameRunTest plays it headless.
    if (!Platform::NativeWindow::HasDisplay()) {
        GTEST_SKIP() << "no display";
    }
    bool drawn = false;
    std::map<std::string, Screenshot> shots;
    const GameRun::Result result = GameRun::PlayAllLevels([&](Engine& engine, const std::string& level) {
        drawn = dynamic_cast<Platform::RecordingDevice*>(engine.graphics->GetDevice()) == nullptr;
        if (drawn) {
            shots[level] = Screenshot::Take(engine.width, engine.height);
        }
    });
    if (!drawn) {
        GTEST_SKIP() << "no display";
    }
    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
    EXPECT_TRUE(result.creditsShown);
    if (const char* folder = std::getenv("QUORRIN_SCREENSHOTS")) {
        std::filesystem::create_directories(folder);
        for (const auto& [level, shot] : shots) {
            EXPECT_TRUE(shot.Save((std::filesystem::path(folder) / (level + ".png")).string()));
        }
    }
    ASSERT_EQ(shots.size(), 2u);
    const auto dirtAtTopRight = [](const Screenshot& shot) {
        return shot.Count(shot.width * 3 / 4, 0, shot.width, shot.height / 2, &IsDirt) / static_cast<float>(shot.width / 4 * (shot.height / 2));
    };
    EXPECT_GT(dirtAtTopRight(shots["Level_2"]), 0.75f);
    EXPECT_LT(dirtAtTopRight(shots["Level_1"]), 0.25f);
}

}  // namespace
