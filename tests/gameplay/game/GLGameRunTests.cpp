#include "GameRunSupport.hpp"

#include "platform/graphics/RecordingDevice.hpp"
#include "platform/window/NativeWindow.hpp"
#include "presentation/graphics/GraphicsManager.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The picture on screen, top row first, as red, green, blue and alpha bytes. Mesa's software
// renderer copies the back buffer to the window when it presents, and keeps it.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    static Screenshot Take(int width, int height) {
        Screenshot shot{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
        std::vector<uint8_t> bottomUp(shot.pixels.size());
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        const size_t row = static_cast<size_t>(width * 4);
        for (int y = 0; y < height; ++y) {
            std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                        shot.pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
        }
        return shot;
    }

    // The pixels of the rectangle from column left to right and from row top to bottom (both
    // ends excluded) whose colour passes the test.
    int Count(int left, int top, int right, int bottom, bool (*test)(const uint8_t* rgba)) const {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += test(&pixels[static_cast<size_t>((y * width + x) * 4)]) ? 1 : 0;
            }
        }
        return count;
    }

    bool Save(const std::string& path) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width, height, 32, width * 4,
                                                                  SDL_PIXELFORMAT_ABGR8888);
        const bool saved = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
        SDL_FreeSurface(surface);
        return saved;
    }
};

// The brown of dirt tiles.
bool IsDirt(const uint8_t* rgba) { return rgba[0] > 100 && rgba[0] < 160 && rgba[1] > 65 && rgba[1] < 110 && rgba[2] > 30 && rgba[2] < 80; }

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
