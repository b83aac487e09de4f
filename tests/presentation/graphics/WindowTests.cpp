#include "presentation/graphics/Window.hpp"

#include "platform/os/MessageBox.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Platform::WindowEventKind;

// A window of its own, without a graphics system or device.
TEST(WindowTest, ActivationBeforeTheDeviceExistsOnlyShowsTheWindow) {
    Window window(0, "Quorrin", nullptr, false);
    ASSERT_TRUE(window.Create());

    window.HandleMessage({WindowEventKind::Deactivate});
    EXPECT_TRUE(window.IsPaused());
    window.HandleMessage({WindowEventKind::Activate});
    EXPECT_FALSE(window.IsPaused());
    EXPECT_EQ(window.presentParameters.backBufferWidth, 0u);
}

TEST(WindowTest, WindowedModeKeepsTheResolutionsBackBufferWhateverTheScreen) {
    Window window(5, "Quorrin", nullptr, false);
    ASSERT_TRUE(window.Create());

    window.SetFullscreen(false);

    EXPECT_EQ(window.presentParameters.backBufferWidth, 1920u);
    EXPECT_EQ(window.presentParameters.backBufferHeight, 1080u);
    EXPECT_EQ(window.presentParameters.backBufferFormat, Platform::BackBufferFormat::Unknown);
    EXPECT_TRUE(window.presentParameters.windowed);
    EXPECT_EQ(window.GetWidth(), 1920u);

    window.SetFullscreen(true);
    int screenWidth = 0;
    int screenHeight = 0;
    Platform::NativeWindow::GetDesktopSize(screenWidth, screenHeight);
    EXPECT_EQ(window.presentParameters.backBufferWidth, static_cast<unsigned>(screenWidth));
    EXPECT_FALSE(window.presentParameters.windowed);
    // The flag is the window's own: a mode switch does not change it.
    EXPECT_FALSE(window.fullscreen);
}

TEST(WindowTest, IconComesFromADecodableImageOnlyAndIsNeverRequired) {
    std::vector<std::string> messages;
    Platform::SetMessageBoxSink([&](const char* text, const char*) { messages.push_back(text); });
    Window window(0, "Quorrin", nullptr, false);
    ASSERT_TRUE(window.Create());

    EXPECT_TRUE(window.GetHandle().SetIcon("Assets\\Textures\\Setup-Icon.ico"));
    EXPECT_FALSE(window.GetHandle().SetIcon("Assets\\Textures\\No-Such-Icon.ico"));
    EXPECT_FALSE(window.GetHandle().SetIcon("tests/presentation/graphics/WindowTests.cpp"));
    Platform::SetMessageBoxSink(nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST(WindowTest, WindowThatCannotBeCreatedIsReported) {
    std::vector<std::string> messages;
    Platform::SetMessageBoxSink([&](const char* text, const char*) { messages.push_back(text); });
    Window window(0, "Quorrin", nullptr, false);
    // Start the video system so that only the window itself fails: SDL refuses a window that
    // is far too large.
    window.width = 1u << 30;
    const bool created = window.Create();
    Platform::SetMessageBoxSink(nullptr);

    EXPECT_FALSE(created);
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to create window"});
}

// Without a display SDL would fall back to a driver that shows nothing; the game says so
// instead of running where nobody sees it.
TEST(WindowTest, NoDisplayToOpenTheWindowOnIsReported) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"};
    std::vector<std::pair<const char*, std::string>> saved;
    for (const char* name : names) {
        if (const char* value = std::getenv(name)) {
            saved.emplace_back(name, value);
        }
        unsetenv(name);
    }
    std::vector<std::string> messages;
    Platform::SetMessageBoxSink([&](const char* text, const char*) { messages.push_back(text); });
    Window window(0, "Quorrin", nullptr, false);
    const bool created = window.Create();
    Platform::SetMessageBoxSink(nullptr);
    for (const auto& [name, value] : saved) {
        setenv(name, value.c_str(), 1);
    }

    EXPECT_FALSE(created);
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to create window"});
}

}  // namespace
