#include "GameRunSupport.hpp"

#include "platform/graphics/RecordingDevice.hpp"
#include "presentation/graphics/GraphicsManager.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

    // The pixels of the left part of the picture, up to column right, whose colour passes the test.
    int Count(int right, bool (*test)(const uint8_t* rgba)) const {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < right; ++x) {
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

// The yellow of the chasing wall's eyes.
bool IsWallEye(const uint8_t* rgba) { return rgba[0] > 220 && rgba[1] > 190 && rgba[1] < 245 && rgba[2] < 120; }

// The recorded run of the first level, drawn through OpenGL in an 800 x 600 window under a real
// display (Xvfb in the OpenGL test run), ends with a picture of the second level: its chasing
// wall, which the first level does not have, waits at the left of the screen. With the
// environment variable QUORRIN_SCREENSHOTS naming a folder, the picture is kept there as
// "Level_2.png".
TEST(GLGameRunTest, TheRecordedRunEndsShowingTheSecondLevel) {
    bool drawn = false;
    Screenshot shot;
    const GameRun::Result result = GameRun::PlayFirstLevel([&](Engine& engine) {
        drawn = dynamic_cast<Platform::RecordingDevice*>(engine.graphics->GetDevice()) == nullptr;
        if (drawn) {
            shot = Screenshot::Take(engine.width, engine.height);
        }
    });
    if (!drawn) {
        GTEST_SKIP() << "no display";
    }
    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
    EXPECT_TRUE(result.nextLevelStarted);
    if (const char* folder = std::getenv("QUORRIN_SCREENSHOTS")) {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(shot.Save((std::filesystem::path(folder) / "Level_2.png").string()));
    }
    EXPECT_GT(shot.Count(shot.width / 2, &IsWallEye), 200);
}

}  // namespace
