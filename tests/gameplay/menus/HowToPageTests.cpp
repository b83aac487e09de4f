#include "RunningGameTest.hpp"

#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"

#include <ostream>
#include <string>

namespace {

// A menu with its how-to pages open: the main menu's, or the pause menu of the first gameplay
// level, paused as Esc pauses it.
struct MenuWithHowTo {
    const char* level;
    const char* controllerName;
    int howToButton;
    bool paused;
};

void PrintTo(const MenuWithHowTo& menu, std::ostream* out) { *out << menu.level; }

const MenuWithHowTo mainMenuHowTo{"Level_Menu", "Cursor", 1, false};
const MenuWithHowTo pauseMenuHowTo{"Level_1", "PauseController", 3, true};

// One press of a key or of pad 0's buttons, stick or triggers.
struct PageInput {
    const char* name;
    int key;  // 0 when the pad is used
    Platform::XINPUT_GAMEPAD pad;
};

constexpr int16_t FullTilt = 32767;

Platform::XINPUT_GAMEPAD PadButtons(uint16_t buttons) {
    Platform::XINPUT_GAMEPAD pad{};
    pad.wButtons = buttons;
    return pad;
}

Platform::XINPUT_GAMEPAD PadStick(int16_t x, int16_t y) {
    Platform::XINPUT_GAMEPAD pad{};
    pad.sThumbLX = x;
    pad.sThumbLY = y;
    return pad;
}

Platform::XINPUT_GAMEPAD PadTriggers(uint8_t left, uint8_t right) {
    Platform::XINPUT_GAMEPAD pad{};
    pad.bLeftTrigger = left;
    pad.bRightTrigger = right;
    return pad;
}

// The how-to pages shown over a menu, with input pressed and let go through the input system in
// whole frames, so that it reaches every listener of the level as it does in the game.
class HowToPageTest : public RunningGameTest, public testing::WithParamInterface<MenuWithHowTo> {
protected:
    void SetUp() override {
        RunningGameTest::SetUp();
        StartLevelNamed(GetParam().level);
        RunFrame();
        IEntity* controller = Find(GetParam().controllerName);
        ASSERT_NE(controller, nullptr);
        menu = static_cast<MenuController*>(controller->GetComponent(ComponentType::MenuController));
        ASSERT_NE(menu, nullptr);
        if (GetParam().paused) {
            RequestPauseMenu({});
            Paused = true;
            engine->sound->PauseAll();
            RunFrame();
        }
        Select(*menu, GetParam().howToButton);
        PressKey(Keys::Enter);
        ASSERT_TRUE(menu->showingHowTo);
        howTo = menu->GetHowToScreen();
    }

    void Press(const PageInput& input) {
        input.key != 0 ? keys.SetKeyDown(input.key, true) : keys.SetPad(0, input.pad);
        RunFrame();
        input.key != 0 ? keys.SetKeyDown(input.key, false) : keys.SetPad(0, Platform::XINPUT_GAMEPAD{});
        RunFrame();
    }

    // The menu behind the pages as the pages found it: its selection, no column of its own open,
    // still taking input, and the game neither resumed nor leaving the level.
    void ExpectMenuUnchanged(const std::string& what) const {
        EXPECT_EQ(menu->GetSelected(), GetParam().howToButton) << what;
        EXPECT_FALSE(menu->showingOptions) << what;
        EXPECT_FALSE(menu->showingQuitConfirm) << what;
        EXPECT_FALSE(menu->showingCredits) << what;
        EXPECT_TRUE(menu->active) << what;
        EXPECT_EQ(Paused, GetParam().paused) << what;
        EXPECT_EQ(SoundPaused(), GetParam().paused) << what;
        EXPECT_EQ(GameState, GetParam().paused ? GameplayState : MenuState) << what;
    }

    MenuController* menu = nullptr;
    IEntity* howTo = nullptr;
};

INSTANTIATE_TEST_SUITE_P(MainAndPauseMenu, HowToPageTest, testing::Values(mainMenuHowTo, pauseMenuHowTo),
                         [](const testing::TestParamInfo<MenuWithHowTo>& info) { return info.param.paused ? "PauseMenu" : "MainMenu"; });

// The keys and pad input the menus read, pressed on the second page: none reaches the menu
// behind; those that are also the pages' back keys close the pages on the menu as it was.
TEST_P(HowToPageTest, TheMenusKeysNeverReachTheMenuBehindThePages) {
    const struct {
        PageInput input;
        bool goesBack;
    } presses[] = {
        {{"Up", Keys::Up, {}}, false},
        {{"Down", Keys::Down, {}}, false},
        {{"W", 'W', {}}, false},
        {{"S", 'S', {}}, false},
        {{"Enter", Keys::Enter, {}}, false},
        {{"stick up", 0, PadStick(0, FullTilt)}, false},
        {{"stick down", 0, PadStick(0, -FullTilt)}, false},
        {{"d-pad up", 0, PadButtons(Platform::XINPUT_GAMEPAD_DPAD_UP)}, false},
        {{"d-pad down", 0, PadButtons(Platform::XINPUT_GAMEPAD_DPAD_DOWN)}, false},
        {{"A", 0, PadButtons(Platform::XINPUT_GAMEPAD_A)}, false},
        {{"X", 0, PadButtons(Platform::XINPUT_GAMEPAD_X)}, false},
        {{"Space", Keys::Space, {}}, true},
        {{"Escape", Keys::Escape, {}}, true},
        {{"B", 0, PadButtons(Platform::XINPUT_GAMEPAD_B)}, true},
        {{"Start", 0, PadButtons(Platform::XINPUT_GAMEPAD_START)}, true},
    };
    for (const auto& press : presses) {
        const std::string what = press.input.name;
        // Each press starts from the pages freshly opened from the menu and turned once; a press
        // that left a column open or the menu closed ends the test here.
        if (menu->showingHowTo) {
            PressKey(Keys::Escape);
        }
        ASSERT_TRUE(menu->active && !menu->showingOptions && !menu->showingQuitConfirm && !menu->showingCredits) << "before " << what;
        Select(*menu, GetParam().howToButton);
        PressKey(Keys::Enter);
        PressKey(Keys::Right);
        ASSERT_TRUE(menu->showingHowTo) << "before " << what;
        ASSERT_EQ(ShownState(*howTo), "Soul") << "before " << what;

        Press(press.input);

        ExpectMenuUnchanged(what);
        EXPECT_EQ(menu->showingHowTo, !press.goesBack) << what;
        EXPECT_EQ(howTo->IsVisible(), !press.goesBack) << what;
        EXPECT_EQ(ButtonsShown(*menu), press.goesBack) << what;
        if (!press.goesBack) {
            EXPECT_EQ(ShownState(*howTo), "Soul") << what;
        }
    }
}

TEST_P(HowToPageTest, ThePagesTurnWithTheirOwnKeysAndLeaveTheMenuAlone) {
    const struct {
        PageInput input;
        const char* page;
    } turns[] = {
        {{"Right", Keys::Right, {}}, "Soul"},
        {{"D", 'D', {}}, "Soul"},
        {{"Left", Keys::Left, {}}, "Closed"},
        {{"A key", 'A', {}}, "Closed"},
        {{"d-pad right", 0, PadButtons(Platform::XINPUT_GAMEPAD_DPAD_RIGHT)}, "Soul"},
        {{"d-pad left", 0, PadButtons(Platform::XINPUT_GAMEPAD_DPAD_LEFT)}, "Closed"},
        {{"stick right", 0, PadStick(FullTilt, 0)}, "Soul"},
        {{"stick left", 0, PadStick(-FullTilt, 0)}, "Closed"},
        {{"right trigger", 0, PadTriggers(0, 255)}, "Soul"},
        {{"left trigger", 0, PadTriggers(255, 0)}, "Closed"},
    };
    for (const auto& turn : turns) {
        const std::string what = turn.input.name;
        ASSERT_EQ(ShownState(*howTo), "idle") << what;

        Press(turn.input);

        EXPECT_EQ(ShownState(*howTo), turn.page) << what;
        EXPECT_TRUE(menu->showingHowTo) << what;
        ExpectMenuUnchanged(what);
        // Back to the first page for the next turn.
        PressKey(ShownState(*howTo) == std::string("Soul") ? Keys::Left : Keys::Right);
    }
}

}  // namespace
