#include "SceneTestSupport.hpp"

#include "common/GLPixels.hpp"
#include "engine/app/ResolutionTable.hpp"
#include "platform/graphics/RecordingDevice.hpp"
#include "platform/window/NativeWindow.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using TestSupport::Pixel;

constexpr Pixel Red{255, 0, 0};
constexpr Pixel Cyan{0, 255, 255};
constexpr Pixel White{255, 255, 255};
constexpr Pixel ClearColour{0xAD, 0xD8, 0xE6};

// A rectangle of window pixels, rows counted from the top.
struct Area {
    int x;
    int y;
    int width;
    int height;
};

// The "Frame" level drawn through OpenGL as the game starts, fullscreen at 1600 x 900, under a
// real display (Xvfb with Mesa in the OpenGL test run); the test skips itself where the graphics
// system gets a recording device instead. The level's camera sees a white backdrop larger than
// its view and, in the view's corners, squares 8 units wide (of the 120 x 67.5 units the view
// shows): red at the top left and bottom right, cyan at the others.
class GLPictureTest : public SceneTest {
protected:
    GLPictureTest() {
        resolution = 4;
        fullscreen = true;
    }

    void SetUp() override {
        SceneTest::SetUp();
        if (dynamic_cast<Platform::RecordingDevice*>(graphics->GetDevice()) != nullptr) {
            GTEST_SKIP() << "no display";
        }
        factory->LoadLevel("Frame");
        ASSERT_TRUE(factory->Initialize());
    }

    // The window: fullscreen the desktop; windowed the resolution's size, cut to the desktop.
    Area WindowArea() {
        int desktopWidth = 0;
        int desktopHeight = 0;
        Platform::NativeWindow::GetDesktopSize(desktopWidth, desktopHeight);
        if (graphics->GetWindow().fullscreen) {
            return {0, 0, desktopWidth, desktopHeight};
        }
        const Resolution& mode = ResolutionTable[static_cast<size_t>(graphics->GetScreenResolution())];
        return {0, 0, std::min(mode.width, desktopWidth), std::min(mode.height, desktopHeight)};
    }

    // The camera's view: the whole window, or fullscreen the largest area of the resolution's
    // shape that fits the screen, in its middle.
    Area PictureArea(const Area& window) {
        if (!graphics->GetWindow().fullscreen) {
            return window;
        }
        const Resolution& mode = ResolutionTable[static_cast<size_t>(graphics->GetScreenResolution())];
        const int width = std::min(window.width, static_cast<int>(static_cast<float>(window.height) * mode.aspectX / mode.aspectY));
        const int height = std::min(window.height, static_cast<int>(static_cast<float>(window.width) * mode.aspectY / mode.aspectX));
        return {(window.width - width) / 2, (window.height - height) / 2, width, height};
    }

    // Two frames, as the game goes on after a change of mode.
    void Draw() {
        RunFrame();
        RunFrame();
    }

    void ExpectPicture(const std::string& mode) {
        const Area window = WindowArea();
        const Area picture = PictureArea(window);
        auto expectAt = [&](int x, int y, const Pixel& expected, const std::string& what) {
            TestSupport::ExpectColour(TestSupport::ReadPixel(x, y, window.height), expected,
                                      mode + ": " + what + " at " + std::to_string(x) + ", " + std::to_string(y));
        };
        // Points of the view by their share of its width and height, from its top left.
        auto expectInView = [&](float across, float down, const Pixel& expected, const std::string& what) {
            expectAt(picture.x + std::min(static_cast<int>(across * static_cast<float>(picture.width)), picture.width - 1),
                     picture.y + std::min(static_cast<int>(down * static_cast<float>(picture.height)), picture.height - 1), expected, what);
        };
        expectInView(0.0f, 0.0f, Red, "top left square");
        expectInView(1.0f, 0.0f, Cyan, "top right square");
        expectInView(0.0f, 1.0f, Cyan, "bottom left square");
        expectInView(1.0f, 1.0f, Red, "bottom right square");
        expectInView(0.5f, 0.5f, White, "backdrop in the middle");
        // A square is a fifteenth of the view wide and 8 / 67.5 of it high.
        expectInView(0.06f, 0.11f, Red, "inner corner of the top left square");
        expectInView(0.075f, 0.05f, White, "backdrop right of the top left square");
        expectInView(0.03f, 0.13f, White, "backdrop below the top left square");

        // Where the view leaves bars, they show the clear colour; the window's corners are the
        // view's or the bars'.
        const int right = picture.x + picture.width;
        const int bottom = picture.y + picture.height;
        if (picture.x > 0) {
            expectAt(picture.x - 2, window.height / 2, ClearColour, "left bar");
            expectAt(right + 1, window.height / 2, ClearColour, "right bar");
        }
        if (picture.y > 0) {
            expectAt(window.width / 2, picture.y - 2, ClearColour, "top bar");
            expectAt(window.width / 2, bottom + 1, ClearColour, "bottom bar");
        }
        auto expectCorner = [&](int x, int y, const Pixel& square, const std::string& what) {
            const bool inView = x >= picture.x && x < right && y >= picture.y && y < bottom;
            expectAt(x, y, inView ? square : ClearColour, what);
        };
        expectCorner(0, 0, Red, "window's top left");
        expectCorner(window.width - 1, 0, Cyan, "window's top right");
        expectCorner(0, window.height - 1, Cyan, "window's bottom left");
        expectCorner(window.width - 1, window.height - 1, Red, "window's bottom right");
    }
};

TEST_F(GLPictureTest, TheViewIsCentredAndFillsTheWindowInEveryMode) {
    Draw();
    ExpectPicture("at the start");
    for (int row = 0; row < static_cast<int>(ResolutionTable.size()); ++row) {
        const std::string size = std::to_string(ResolutionTable[static_cast<size_t>(row)].width) + " x " +
                                 std::to_string(ResolutionTable[static_cast<size_t>(row)].height);
        graphics->SetResolution(row);
        Draw();
        ExpectPicture(size + " fullscreen");
        graphics->GetWindow().ToggleFullscreen();
        Draw();
        ExpectPicture(size + " windowed");
        graphics->GetWindow().ToggleFullscreen();
    }
}

}  // namespace
