#include "RunningGameTest.hpp"

#include "common/FrameStepper.hpp"
#include "platform/window/WindowEvent.hpp"

namespace {

// Whole frames of the frame loop, with keys pressed between them.
TEST_F(RunningGameTest, TheSplashLeadsToTheMainMenuWhichStartsTheFirstLevelWhereEscapeOpensThePauseMenu) {
    TestSupport::FrameStepper clock;
    engine->SetClock(clock);
    // Each frame's level, "->" while a level change is asked for.
    std::vector<std::string> levels;
    bool pausedAtTheEnd = false;
    // Space skips the splash, Enter picks the highlighted Start, Escape pauses the level.
    const struct {
        int frame;
        int key;
    } presses[] = {{1, Keys::Space}, {3, Keys::Enter}, {5, Keys::Escape}};
    clock.onFrameEnd = [&](int frame) {
        levels.push_back(GameState == LevelChangeState ? "->" : NextLevelName);
        for (const auto& press : presses) {
            keys.SetKeyDown(press.key, press.frame == frame);
        }
        if (frame < 6) {
            return;
        }
        pausedAtTheEnd = Paused;
        IEntity* controller = Find("PauseController");
        ASSERT_NE(controller, nullptr);
        const auto& pauseMenu = *static_cast<MenuController*>(controller->GetComponent(ComponentType::MenuController));
        EXPECT_TRUE(pauseMenu.active);
        ASSERT_EQ(pauseMenu.GetButtons().size(), 7u);
        for (IEntity* button : pauseMenu.GetButtons()) {
            EXPECT_TRUE(button->IsVisible());
        }
        EXPECT_EQ(pauseMenu.GetSelected(), 0);
        Platform::PostQuitEvent();
    };

    engine->MainLoop();

    EXPECT_EQ(levels, (std::vector<std::string>{"Halcorn_Splash_Screen", "->", "Level_Menu", "->", "Level_1", "Level_1"}));
    EXPECT_TRUE(pausedAtTheEnd);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
