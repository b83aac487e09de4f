#include "RunningGameTest.hpp"

#include "gameplay/menus/ConfirmDestroy.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/OptionsMenu.hpp"
#include "presentation/sound/SoundEmitter.hpp"

#include <stdexcept>

namespace {

// The main-menu level of the game's assets, its buttons registered: Start, How to play,
// Options, Credits and Quit from the top.
class MainMenuTest : public RunningGameTest {
protected:
    void SetUp() override {
        RunningGameTest::SetUp();
        StartLevelNamed("Level_Menu");
        RunFrame();
        IEntity* cursor = Find("Cursor");
        ASSERT_NE(cursor, nullptr);
        menu = static_cast<MenuController*>(cursor->GetComponent(ComponentType::MenuController));
        ASSERT_EQ(menu->GetButtons().size(), 5u);
    }

    // The volume last given to an instance of the event.
    float LastVolumeOf(const std::string& eventPath) const {
        float volume = -1.0f;
        for (const Platform::AudioCallRecord& call : engine->sound->GetStudioSystem()->GetRecording()->Calls()) {
            if (call.call == Platform::AudioCall::SetVolume && call.target == eventPath) {
                volume = call.value;
            }
        }
        return volume;
    }

    MenuController* menu = nullptr;
};

TEST_F(MainMenuTest, TheLevelFileMakesTheCursorAndTheButtonsAtTheirPlaces) {
    IEntity* cursor = Find("Cursor");
    EXPECT_EQ(ShownState(*cursor), "cursor");
    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::vector<std::string> order{"StartButton", "HowToPlayButton", "OptionsButton", "CreditsButton", "QuitButton"};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(menu->GetButtons()[i]->Name, order[i]);
    }
    // Placed at scale 5 (and the renderer's widening), shown 1.5 times larger when highlighted.
    EXPECT_FLOAT_EQ(ScaleOf(*menu->GetButtons()[0]).x, 5.0f * 1.02f * 1.5f);
    EXPECT_FLOAT_EQ(ScaleOf(*menu->GetButtons()[1]).x, 5.0f * 1.02f);
}

TEST_F(MainMenuTest, TheHowToPagesTurnWithTheArrowsAndSpaceOrEscapeCloseThem) {
    Select(*menu, 1);
    PressKey(Keys::Enter);
    IEntity* howTo = menu->GetHowToScreen();
    ASSERT_TRUE(menu->showingHowTo);
    EXPECT_TRUE(howTo->IsVisible());
    EXPECT_FALSE(ButtonsShown(*menu));

    std::vector<std::string> pages;
    for (int turn = 0; turn < 3; ++turn) {
        PressKey(Keys::Right);
        pages.push_back(ShownState(*howTo));
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"Soul", "Closed", "idle"}));
    PressKey('A');
    EXPECT_EQ(ShownState(*howTo), "Closed");
    PressButton(ButtonDpadRight);
    EXPECT_EQ(ShownState(*howTo), "idle");

    PressKey(Keys::Escape);
    EXPECT_FALSE(menu->showingHowTo);
    EXPECT_FALSE(howTo->IsVisible());
    EXPECT_TRUE(ButtonsShown(*menu));
}

// The cursor points at the highlighted button of the column in front: the menu's own, the
// options' or the prompt's, and moves with Up and Down there; it hides while the how-to pages are
// in front, which Down does not move, and comes back beside the menu's highlighted button.
TEST_F(MainMenuTest, TheCursorPointsAtTheColumnInFrontAndHidesBehindTheHowToPages) {
    const IEntity& cursor = *Find("Cursor");
    const auto showing = [&](const std::string& texture) -> const IEntity& {
        for (IEntity* object : engine->factory->GetObjects()) {
            if (object != nullptr && object->sprite != nullptr && ShownTexture(*object) == texture) {
                return *object;
            }
        }
        throw std::runtime_error("nothing shows " + texture);
    };
    const auto expectBeside = [&](const IEntity& button, const std::string& what) {
        EXPECT_TRUE(cursor.IsVisible()) << what;
        EXPECT_FLOAT_EQ(cursor.GetTransform()->WorldTranslation.x, TranslationOf(button).x - 1.5f * ScaleOf(button).x) << what;
        EXPECT_FLOAT_EQ(cursor.GetTransform()->WorldTranslation.y, TranslationOf(button).y) << what;
    };
    const auto expectBesideHighlighted = [&](const std::string& what) { expectBeside(*menu->GetButtons()[menu->GetSelected()], what); };

    // Up and Enter on the first button of each column lead back to the menu's buttons.
    const struct {
        int button;
        const char* column;
        const char* first;
        const char* second;
    } columns[] = {{2, "options", "Menu_Back.png", "Menu_FullScreen.png"}, {4, "prompt", "Menu_No.png", "Menu_Yes.png"}};
    for (const auto& column : columns) {
        Select(*menu, column.button);
        PressKey(Keys::Enter);
        expectBeside(showing(column.first), column.column);
        PressKey(Keys::Down);
        expectBeside(showing(column.second), std::string(column.column) + ", one down");
        PressKey(Keys::Up);
        PressKey(Keys::Enter);
        expectBesideHighlighted(std::string("back from the ") + column.column);
    }

    Select(*menu, 1);
    PressKey(Keys::Enter);
    EXPECT_FALSE(cursor.IsVisible()) << "how-to pages";
    PressKey(Keys::Down);
    EXPECT_FALSE(cursor.IsVisible()) << "how-to pages, Down pressed";
    PressKey(Keys::Escape);
    EXPECT_EQ(menu->GetSelected(), 1);
    expectBesideHighlighted("back from the how-to pages");
}

TEST_F(MainMenuTest, PadButtonsAlwaysReachTheMainMenuButBAndStartDoNotLeaveIt) {
    PressButton(ButtonB);
    PressButton(ButtonStart);
    EXPECT_TRUE(menu->active);
    EXPECT_TRUE(ButtonsShown(*menu));

    PressButton(ButtonA);
    EXPECT_EQ(GameState, LevelChangeState);
    EXPECT_EQ(NextLevelName, "Level_1");
}

TEST_F(MainMenuTest, MutingAllTwiceAndTheMusicTwiceRestoresBothVolumes) {
    Select(*menu, 2);
    PressKey(Keys::Enter);
    OptionsMenu* options = menu->GetOptions();
    ASSERT_TRUE(menu->showingOptions);
    ASSERT_EQ(options->GetSelected(), 0);

    PressKey(Keys::Down);
    PressKey(Keys::Down);
    PressKey(Keys::Enter);
    EXPECT_EQ(LastVolumeOf("event:/Music/TitleScreenMusic"), 0.0f);
    PressKey(Keys::Space);
    EXPECT_EQ(LastVolumeOf("event:/Music/TitleScreenMusic"), engine->factory->GetLevelSoundEmitter()->Volume);

    PressButton(ButtonDpadDown);
    PressButton(ButtonA);
    EXPECT_EQ(engine->sound->GetMasterVolume(), 0.0f);
    PressButton(ButtonX);
    EXPECT_EQ(engine->sound->GetMasterVolume(), SoundManager::UnmutedVolume);

    // Escape goes back from the options, and the menu's buttons come back.
    PressKey(Keys::Escape);
    EXPECT_FALSE(menu->showingOptions);
    EXPECT_TRUE(ButtonsShown(*menu));
}

TEST_F(MainMenuTest, QuitAsksFirstAndYesEndsTheGame) {
    Select(*menu, 4);
    PressKey(Keys::Enter);
    ConfirmDestroy* prompt = menu->GetConfirmPrompt();
    ASSERT_TRUE(menu->showingQuitConfirm);
    EXPECT_EQ(prompt->GetSelected(), 0);
    EXPECT_TRUE(Find("ConfirmPrompt")->IsVisible());

    PressKey(Keys::Escape);  // does nothing on the prompt
    EXPECT_TRUE(menu->showingQuitConfirm);
    PressKey('W');
    EXPECT_EQ(prompt->GetSelected(), 1);
    PressKey(Keys::Enter);

    EXPECT_EQ(GameState, QuitState);
}

}  // namespace
