#include "RunningGameTest.hpp"

#include "common/CommandOutput.hpp"
#include "engine/messages/PlayerTriggerMessage.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"
#include "gameplay/physics/PhysicsManager.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The lines of text of a picture in the game's textures, as scripts/picture-text reads them.
std::vector<std::string> TextOfPicture(const std::string& spriteName) {
    const std::string file = "Assets/Textures/" + spriteName.substr(spriteName.find_last_of("\\/") + 1);
    std::istringstream output(TestSupport::CommandOutput("scripts/picture-text " + TestSupport::ShellQuoted(file)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The keys or buttons that a page names for what it says they do: "ENTER OR E: INTERACT" and
// "SPACE: FIRE AND INTERACT" name ENTER, E and SPACE for "INTERACT". A line may hold several
// such pairs, four spaces apart.
std::set<std::string> NamedFor(const std::vector<std::string>& page, const std::string& what) {
    std::set<std::string> names;
    for (std::string line : page) {
        for (size_t at; (at = line.find("    ")) != std::string::npos;) {
            line.replace(at, 4, "\n");
        }
        std::istringstream pairs(line);
        for (std::string pair; std::getline(pairs, pair);) {
            const size_t colon = pair.find(": ");
            const std::string done = " " + (colon != std::string::npos ? pair.substr(colon + 2) : "") + " ";
            if (done.find(" " + what + " ") == std::string::npos) {
                continue;
            }
            std::string list = pair.substr(0, colon);
            for (const char* separator : {" OR ", ", "}) {
                for (size_t at; (at = list.find(separator)) != std::string::npos;) {
                    list.replace(at, std::string(separator).size(), "|");
                }
            }
            std::istringstream items(list);
            for (std::string name; std::getline(items, name, '|');) {
                names.insert(name);
            }
        }
    }
    return names;
}

// The keys and pad buttons that the pages name for going back to the menu, or for interacting.
const std::map<std::string, Platform::XINPUT_GAMEPAD> PadButtonNamed = {
    {"A", PadButtons(Platform::XINPUT_GAMEPAD_A)},         {"B", PadButtons(Platform::XINPUT_GAMEPAD_B)},
    {"X", PadButtons(Platform::XINPUT_GAMEPAD_X)},         {"Y", PadButtons(Platform::XINPUT_GAMEPAD_Y)},
    {"START", PadButtons(Platform::XINPUT_GAMEPAD_START)}, {"BACK", PadButtons(Platform::XINPUT_GAMEPAD_BACK)},
};
const std::map<std::string, int> KeyNamed = {{"SPACE", Keys::Space}, {"ENTER", Keys::Enter}, {"ESC", Keys::Escape}, {"E", 'E'}};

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

// Each page says, in keyboard keys and in pad buttons alike, how to turn it and how to go back to
// the menu, and every key or button it names does what it says.
TEST_P(HowToPageTest, EachPageNamesTheKeysAndButtonsThatTurnItAndGoBack) {
    const std::map<std::string, int> pageKeyNamed = {{"LEFT / RIGHT", Keys::Right}};
    const std::map<std::string, Platform::XINPUT_GAMEPAD> pageButtonNamed = {{"D-PAD", PadButtons(Platform::XINPUT_GAMEPAD_DPAD_RIGHT)}};
    const struct {
        const char* action;
        const std::map<std::string, int>& keys;
        const std::map<std::string, Platform::XINPUT_GAMEPAD>& buttons;
    } actions[] = {{"TURN THE PAGE", pageKeyNamed, pageButtonNamed}, {"BACK TO MENU", KeyNamed, PadButtonNamed}};
    const char* const pages[] = {"idle", "Soul", "Closed"};
    for (size_t page = 0; page < std::size(pages); ++page) {
        SCOPED_TRACE(pages[page]);
        ASSERT_EQ(ShownState(*howTo), pages[page]);
        const std::vector<std::string> text = TextOfPicture(ShownTexture(*howTo));
        for (const auto& action : actions) {
            SCOPED_TRACE(action.action);
            const std::set<std::string> names = NamedFor(text, action.action);
            EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) { return action.keys.count(name) == 1; })) << "no key";
            EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) { return action.buttons.count(name) == 1; })) << "no pad button";
            for (const std::string& name : names) {
                const bool key = action.keys.count(name) == 1;
                ASSERT_TRUE(key || action.buttons.count(name) == 1) << name;
                Press({name.c_str(), key ? action.keys.at(name) : 0, key ? Platform::XINPUT_GAMEPAD{} : action.buttons.at(name)});
                const bool turning = std::string(action.action) == "TURN THE PAGE";
                EXPECT_EQ(menu->showingHowTo, turning) << name;
                if (turning) {
                    EXPECT_EQ(ShownState(*howTo), pages[(page + 1) % std::size(pages)]) << name;
                } else {
                    ExpectMenuUnchanged(name);
                    // Open again.
                    PressKey(Keys::Enter);
                }
                // Back on the same page.
                while (menu->showingHowTo && ShownState(*howTo) != pages[page]) {
                    PressKey(Keys::Right);
                }
            }
        }
        PressKey(Keys::Right);
    }
}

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

// Notes every interaction a player makes.
class InteractionLog : public MessageListener {
public:
    explicit InteractionLog(int& count) : count(count) {}
    void OnMessage(const Message*) override { ++count; }

private:
    int& count;
};

// The keyboard's page names every key that makes the runner interact, and no other (of the keys
// that do not throw its head or move it).
TEST_F(RunningGameTest, TheKeyboardPageNamesEveryKeyThatInteracts) {
    StartLevelNamed("Level_Menu");
    RunFrame();
    const MenuController& menu = *static_cast<MenuController*>(Find("Cursor")->GetComponent(ComponentType::MenuController));
    Select(menu, 1);
    PressKey(Keys::Enter);
    PressKey(Keys::Left);
    ASSERT_EQ(ShownState(*menu.GetHowToScreen()), "Closed");
    const std::set<std::string> named = NamedFor(TextOfPicture(ShownTexture(*menu.GetHowToScreen())), "INTERACT");

    StartLevelNamed("Level_1");
    int interactions = 0;
    MessageDispatcher::Instance->Register(PlayerTriggerMessageType, new InteractionLog(interactions));
    // The head docks onto the runner in the first frame's physics step and gives it control.
    RunFrame();
    engine->physics->Update(1.0f / 60.0f);
    std::set<std::string> interacting;
    for (const auto& [name, key] : KeyNamed) {
        const int before = interactions;
        TapKey(key);
        if (interactions > before) {
            interacting.insert(name);
        }
    }
    EXPECT_EQ(interacting, named);
}

}  // namespace

