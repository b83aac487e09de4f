#include "SceneTestSupport.hpp"

#include "common/GLPixels.hpp"
#include "platform/graphics/RecordingDevice.hpp"
#include "presentation/graphics/FlashAnimator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using TestSupport::ExpectColour;
using TestSupport::Pixel;

// The scene level drawn through OpenGL under a real display (Xvfb with Mesa in the OpenGL test
// run); the test skips itself where the graphics system gets a recording device instead.
class GLSceneTest : public SceneTest {
protected:
    static constexpr int Width = 800;
    static constexpr int Height = 600;
    // The camera looks at (0, 6) and shows 1920 x 1080 pixels zoomed 16 times: 120 x 67.5 units.
    static constexpr float CameraX = 0.0f;
    static constexpr float CameraY = 6.0f;
    static constexpr float PixelsPerUnitX = Width / 120.0f;
    static constexpr float PixelsPerUnitY = Height / 67.5f;

    void SetUp() override {
        SceneTest::SetUp();
        if (dynamic_cast<Platform::RecordingDevice*>(graphics->GetDevice()) != nullptr) {
            GTEST_SKIP() << "no display";
        }
    }

    // The presented picture's pixel at column x and row y, rows counted from the top.
    static Pixel ReadPixel(int x, int y) { return TestSupport::ReadPixel(x, y, Height); }

    // The pixel where the world point is shown.
    static Pixel WorldPixel(float x, float y) {
        return ReadPixel(static_cast<int>(std::lround(Width / 2.0f + (x - CameraX) * PixelsPerUnitX)),
                         static_cast<int>(std::lround(Height / 2.0f - (y - CameraY) * PixelsPerUnitY)));
    }

    // The pixels of the rectangle that pass the test.
    static int CountPixels(int left, int top, int right, int bottom, const std::function<bool(const Pixel&)>& test) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += test(ReadPixel(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
};

bool IsTextBlue(const Pixel& pixel) { return pixel.blue > 200 && pixel.red < 80 && pixel.green < 80; }

TEST_F(GLSceneTest, ALevelShowsItsParallaxLayersATextLineAndAnAnimatedBody) {
    factory->LoadLevel("Scene");
    IEntity* runner = MakeRunner({20.0f, 5.0f, 0.0f});
    auto* body = static_cast<FlashAnimator*>(factory->CreateAnimatedObject(runner, "Body", 2.5f)->GetComponent(ComponentType::FlashAnimator));
    ASSERT_TRUE(factory->Initialize());
    // The jump carries the body 10 units right and 2.5 up from the runner, three units wide.
    body->SetState("Runner_Jump", true);
    for (int frame = 0; frame < 30; ++frame) {
        RunFrame();
    }

    // The layers are bands of their images: the fore layer's lowest quarter in front of the
    // middle layer's lower half, in front of the opaque back layer; below them the camera's
    // clear colour.
    ExpectColour(WorldPixel(-30.0f, -10.0f), {120, 40, 120}, "fore layer");
    ExpectColour(WorldPixel(-30.0f, 13.0f), {40, 160, 40}, "middle layer");
    ExpectColour(WorldPixel(-30.0f, 35.0f), {200, 160, 40}, "back layer");
    ExpectColour(WorldPixel(-30.0f, -25.0f), {0xAD, 0xD8, 0xE6}, "clear colour");
    // The body, drawn 0.4 above its place, at the end of its jump and no longer at its start.
    ExpectColour(WorldPixel(30.0f, 7.9f), {255, 0, 0}, "body");
    const Pixel start = WorldPixel(20.0f, 7.9f);
    EXPECT_FALSE(start.red == 255 && start.green == 0) << "the body stayed where it started";
    // The blue caption, 48 pixels high, centred at the top.
    EXPECT_GT(CountPixels(250, 0, 550, 60, IsTextBlue), 100);
    EXPECT_EQ(CountPixels(0, 0, 250, 60, IsTextBlue), 0);
    EXPECT_EQ(CountPixels(250, 100, 550, 160, IsTextBlue), 0);
}

}  // namespace
