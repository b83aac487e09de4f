#include "engine/Engine.hpp"
#include "engine/FactoryManager.hpp"
#include "engine/FrameClock.hpp"
#include "engine/GameState.hpp"
#include "engine/IEntity.hpp"
#include "engine/LevelFlow.hpp"
#include "engine/MessageDispatcher.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "platform/input/ScriptedInputSource.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/window/WindowEvent.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Frames of 1/60 s; at the end of each it hands the frame's number to the test.
class FrameStepper : public FrameClock {
public:
    int64_t Frequency() override { return 60; }
    int64_t Counter() override {
        if (started) {
            onFrameEnd(++frames);
        }
        started = true;
        return frames;
    }
    void Sleep(uint32_t) override {}

    std::function<void(int frame)> onFrameEnd;

private:
    bool started = false;
    int frames = 0;
};

// Whole frames of the game over its own assets, headless, with keys the test presses between them.
TEST(MenuFlow, TheSplashLeadsToTheMainMenuWhichStartsTheFirstLevelWhereEscapeOpensThePauseMenu) {
    std::vector<std::string> messages;
    Platform::SetMessageBoxSink([&messages](const char* text, const char*) { messages.emplace_back(text); });
    Platform::ScriptedInputSource keys;
    FrameStepper clock;
    auto* engine = new Engine("Quorrin", 0, false, nullptr);
    engine->SetClock(clock);
    ASSERT_TRUE(engine->Initialize());

    // Each frame's level and, for the last one, the pause menu as Escape left it.
    std::vector<std::string> levels;
    MenuController* pauseMenu = nullptr;
    bool pausedAtTheEnd = false;
    // Space skips the splash, Enter picks the highlighted Start, Escape pauses the level.
    const struct {
        int frame;
        int key;
    } presses[] = {{1, ' '}, {3, 0x0D}, {5, 0x1B}};
    clock.onFrameEnd = [&](int frame) {
        levels.push_back(GameState == LevelChangeState ? "->" : NextLevelName);
        for (const auto& press : presses) {
            keys.SetKeyDown(press.key, press.frame == frame);
        }
        if (frame == 6) {
            pausedAtTheEnd = Paused;
            if (IEntity* controller = engine->factory->FindObjectByName("PauseController")) {
                pauseMenu = static_cast<MenuController*>(controller->GetComponent(ComponentType::MenuController));
            }
            ASSERT_NE(pauseMenu, nullptr);
            EXPECT_TRUE(pauseMenu->active);
            ASSERT_EQ(pauseMenu->GetButtons().size(), 7u);
            for (IEntity* button : pauseMenu->GetButtons()) {
                EXPECT_TRUE(button->IsVisible());
            }
            EXPECT_EQ(pauseMenu->GetSelected(), 0);
            Platform::PostQuitEvent();
        }
    };

    engine->MainLoop();

    EXPECT_EQ(levels, (std::vector<std::string>{"Halcorn_Splash_Screen", "->", "Level_Menu", "->", "Level_1", "Level_1"}));
    EXPECT_TRUE(pausedAtTheEnd);
    EXPECT_TRUE(messages.empty()) << messages.front();

    engine->Shutdown();
    delete engine;
    MessageDispatcher::Instance->Clear();
    Platform::SetMessageBoxSink(nullptr);
    GameState = MenuState;
    Paused = false;
}

}  // namespace
