#include "GameRunSupport.hpp"

#include "common/GLScreenshot.hpp"
#include "platform/graphics/RecordingDevice.hpp"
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

// The recorded run through the levels, drawn through OpenGL in an 800 x 600 window under a real
// display (Xvfb in the OpenGL test run), pictures the last frame of each gameplay level. The last
// one, the second level's, shows its runner at the exit before the high end wall of dirt, which
// fills the top right of the picture; the first level ends at a sky with only its thin edge
// column of dirt there. With the environment variable QUORRIN_SCREENSHOTS naming a folder, the
// pictures are kept there as "<level>.png".
TEST(GLGameRunTest, TheRecordedRunEndsShowingTheSecondLevelsEndWall) {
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
