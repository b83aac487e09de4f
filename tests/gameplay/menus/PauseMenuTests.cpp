/*
 * Runs the pause menu of a real gameplay level through opening, resuming, the confirm prompt and
 * the credits picture. SetUp starts the level and lets one unpaused frame register the buttons;
 * Pause then opens the menu without running a frame. Keys work from that moment, but pad input
 * needs a further RunFrame, so that the input update has seen the pause. Tests that use the pad
 * follow that order. Results are read from the menu's flags, the objects' transforms and the
 * global game state.
 */
#include "RunningGameTest.hpp"

#include "gameplay/menus/MenuMessage.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"
#include "gameplay/menus/ConfirmDestroy.hpp"
#include "gameplay/menus/MenuController.hpp"

namespace {

// Indexes into GetButtons() from the top, in the same order as the textures checked in the first
// test.
enum PauseButtonIndex { Resume, Restart, Credits, HowToPlay, MainMenu, Options, Quit };

// The first gameplay level of the game's assets, with the pause menu the level flow builds for
// it, its buttons registered.
class PauseMenuTest : public RunningGameTest {
protected:
    void SetUp() override {
        RunningGameTest::SetUp();
        StartLevelNamed("Level_1");
        RunFrame();
        const std::vector<IEntity*> objects = FindAll("PauseController");
        ASSERT_EQ(objects.size(), 8u);
        // Eight objects share the name; FindAll gives them in id order, and the first carries the
        // MenuController.
        controllerObject = objects[0];
        menu = static_cast<MenuController*>(controllerObject->GetComponent(ComponentType::MenuController));
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetButtons().size(), 7u);
    }

    // As Esc does in the frame loop.
    void Pause(Vec3 camera = {}) {
        RequestPauseMenu(camera);
        Paused = true;
        // Leaves a recorded pause behind, so that a later false from SoundPaused shows that a
        // resume really took place.
        engine->sound->PauseAll();
    }

    // False means that every button is hidden, while true needs only one to show. It reads through
    // each pointer, so none of the buttons may have been destroyed.
    bool AnyButtonShown() const {
        bool shown = false;
        for (IEntity* button : menu->GetButtons()) {
            shown = shown || button->IsVisible();
        }
        return shown;
    }

    IEntity* controllerObject = nullptr;
    MenuController* menu = nullptr;
};

TEST_F(PauseMenuTest, ItWaitsClosedUntilThePauseThenLinesUpUnderTheCamera) {
    EXPECT_TRUE(messages.empty()) << messages.front();
    // The prompt and the options screen were initialised when made and again by the level start's
    // pass, which went on to every object after them.
    EXPECT_TRUE(engine->factory->Initialize());
    EXPECT_FALSE(menu->active);
    EXPECT_FALSE(AnyButtonShown());
    EXPECT_FALSE(controllerObject->IsVisible());

    // A camera away from the origin shows that the menu is placed relative to it: the column takes
    // x 100, and the heights start 5 above y 20 and fall by 3, from 25 down to 7.
    Pause({100.0f, 20.0f, -35.0f});

    const char* const order[] = {"Menu_Resume.png", "Menu_Restart.png", "Menu_CreditsButton.png", "Menu_HowTo.png",
                                 "Menu_Main.png",   "Menu_Options.png", "Menu_Quit.png"};
    const float heights[] = {25.0f, 22.0f, 19.0f, 16.0f, 13.0f, 10.0f, 7.0f};
    for (int i = 0; i < 7; ++i) {
        const IEntity& button = *menu->GetButtons()[i];
        EXPECT_EQ(ShownTexture(button), order[i]);
        EXPECT_EQ(TranslationOf(button).x, 100.0f);
        EXPECT_EQ(TranslationOf(button).y, heights[i]);
        EXPECT_TRUE(button.IsVisible());
        // The highlighted button grows by half, 4 to 6; the cursor's distance below is worked out
        // from the grown scale.
        EXPECT_EQ(ScaleOf(button).x, i == Resume ? 6.0f : 4.0f);
    }
    EXPECT_TRUE(menu->active);
    // The cursor stays hidden beside Resume; the highlight alone marks the choice.
    EXPECT_FALSE(controllerObject->IsVisible());
    EXPECT_EQ(TranslationOf(*controllerObject).x, 100.0f - 1.5f * 6.0f);
    EXPECT_EQ(TranslationOf(*controllerObject).y, 25.0f);
}

TEST_F(PauseMenuTest, PadInputReachesTheMenuOnlyWhileTheGameWasPausedAtTheInputUpdate) {
    // The last input update was in SetUp, before the pause, so this first press must be dropped.
    Pause();
    PressButton(ButtonDpadDown);
    EXPECT_EQ(menu->GetSelected(), Resume);

    RunFrame();
    ASSERT_TRUE(engine->input->pausedAtUpdate);
    PressButton(ButtonDpadDown);
    EXPECT_EQ(menu->GetSelected(), Restart);
}

TEST_F(PauseMenuTest, EscapeBOrResumeCloseTheMenuAndUnpauseEverything) {
    const struct {
        const char* name;
        void (*input)();
    } resumes[] = {
        {"Escape", [] { PressKey(Keys::Escape); }},
        {"B", [] { PressButton(ButtonB); }},
        {"Start", [] { PressButton(ButtonStart); }},
        {"Resume", [] { PressKey(Keys::Enter); }},
    };
    for (const auto& resume : resumes) {
        // Each round opens the menu again, so it relies on the round before having closed it. The
        // selection never leaves Resume, which is why plain Enter serves as the last way out.
        Pause();
        // Needed for the B and Start rows, as the pad is ignored until an input update has seen
        // the pause.
        RunFrame();
        resume.input();

        EXPECT_FALSE(Paused) << resume.name;
        EXPECT_FALSE(SoundPaused()) << resume.name;
        EXPECT_FALSE(menu->active) << resume.name;
        EXPECT_FALSE(AnyButtonShown()) << resume.name;
    }
}

TEST_F(PauseMenuTest, TheConfirmPromptStartsOnNoAndNoReturnsToTheButtonsUnchanged) {
    Pause();
    Select(*menu, Restart);
    PressKey(Keys::Enter);
    ConfirmDestroy* prompt = menu->GetConfirmPrompt();
    ASSERT_TRUE(menu->showingQuitConfirm);
    EXPECT_FALSE(AnyButtonShown());
    const std::vector<IEntity*> yesButtons = FindAll("YesButton");
    IEntity* no = Find("NoButton");
    IEntity* yes = yesButtons.front();
    // No is entry 0 and highlighted at first, 5 times 1.5; Yes is entry 1 at its plain 5.
    EXPECT_EQ(ScaleOf(*no).x, 7.5f);
    EXPECT_EQ(ScaleOf(*yes).x, 5.0f);
    // Under the camera: No at its height, Yes 4 below, the prompt 5.5 above.
    const Vec3 camera = engine->graphics->GetMainCamera()->GetPosition();
    EXPECT_EQ(TranslationOf(*no).y, camera.y);
    EXPECT_EQ(TranslationOf(*yes).y, camera.y - 4.0f);
    EXPECT_EQ(TranslationOf(*Find("ConfirmPrompt")).y, camera.y + 5.5f);

    PressKey(Keys::Down);
    EXPECT_EQ(prompt->GetSelected(), 1);
    EXPECT_EQ(ScaleOf(*yes).x, 7.5f);
    // The pause menu shows no cursor, neither at its own buttons nor at the prompt's.
    EXPECT_FALSE(controllerObject->IsVisible());
    // Back to No before choosing, since Enter on Yes would restart the level.
    PressKey(Keys::Up);
    PressKey(Keys::Enter);
    EXPECT_FALSE(controllerObject->IsVisible());

    EXPECT_FALSE(menu->showingQuitConfirm);
    EXPECT_FALSE(no->IsVisible());
    EXPECT_TRUE(AnyButtonShown());
    // Cancelling keeps the highlight on the button that opened the prompt instead of going back to
    // Resume.
    EXPECT_EQ(menu->GetSelected(), Restart);
    EXPECT_TRUE(Paused);
    EXPECT_EQ(GameState, GameplayState);
}

TEST_F(PauseMenuTest, YesOnThePromptRestartsGoesToTheMainMenuOrQuits) {
    // Restart asks for the running level again, while Quit leaves the next level's name as it was,
    // hence Level_1 in both rows.
    const struct {
        int button;
        int32_t state;
        const char* nextLevel;
    } cases[] = {
        {Restart, LevelChangeState, "Level_1"},
        {MainMenu, LevelChangeState, "Level_Menu"},
        {Quit, QuitState, "Level_1"},
    };
    for (const auto& test : cases) {
        // The choice of the round before changed the game state, so each round needs a fresh
        // level, and with it a new lookup of the menu, whose old pointer belonged to the ended
        // level.
        StartLevelNamed("Level_1");
        RunFrame();
        menu = static_cast<MenuController*>(Find("PauseController")->GetComponent(ComponentType::MenuController));
        Pause();
        Select(*menu, test.button);
        PressKey(Keys::Enter);
        // The prompt opens on No, entry 0, and Up wraps round to Yes, entry 1.
        PressKey(Keys::Up);
        PressKey(Keys::Space);

        EXPECT_EQ(GameState, test.state) << test.button;
        EXPECT_EQ(NextLevelName, test.nextLevel) << test.button;
        if (test.state == LevelChangeState) {
            EXPECT_FALSE(Paused) << test.button;
            EXPECT_FALSE(SoundPaused()) << test.button;
            EXPECT_FALSE(menu->showingQuitConfirm) << test.button;
        }
    }
}

TEST_F(PauseMenuTest, OnThePromptThePadTogglesChoosesAndBCancels) {
    Pause();
    RunFrame();
    Select(*menu, MainMenu);
    PressButton(ButtonA);
    ASSERT_TRUE(menu->showingQuitConfirm);
    ConfirmDestroy* prompt = menu->GetConfirmPrompt();
    // Tells a prompt opened from MainMenu from the others; B has to clear it along with the
    // prompt.
    ASSERT_TRUE(prompt->goToMenu);

    // With two entries either direction leads to the other one: up takes 0 to 1, and up again
    // takes 1 back to 0.
    PushStick(0.0f, 1.0f);
    EXPECT_EQ(prompt->GetSelected(), 1);
    PressButton(ButtonDpadUp);
    EXPECT_EQ(prompt->GetSelected(), 0);
    PressButton(ButtonB);

    EXPECT_FALSE(menu->showingQuitConfirm);
    EXPECT_FALSE(prompt->goToMenu);
    EXPECT_TRUE(AnyButtonShown());
}

TEST_F(PauseMenuTest, TheCreditsPictureClosesOnAnyKeyOrPadButtonWhileTheStickStillMovesTheSelection) {
    Pause();
    RunFrame();
    Select(*menu, Credits);
    PressKey(Keys::Space);
    IEntity* credits = menu->GetCreditsScreen();
    ASSERT_TRUE(menu->showingCredits);
    EXPECT_TRUE(credits->IsVisible());
    EXPECT_EQ(TranslationOf(*credits).z, 3.0f);

    PushStick(0.0f, -1.0f);
    EXPECT_TRUE(menu->showingCredits);
    // The selection moves from 2 to 3 behind the picture, which stays open.
    EXPECT_EQ(menu->GetSelected(), HowToPlay);
    PressButton(ButtonY);
    EXPECT_FALSE(menu->showingCredits);
    EXPECT_FALSE(credits->IsVisible());
    EXPECT_TRUE(AnyButtonShown());

    // The stick left the selection on HowToPlay, so Select goes down six times, past Quit and
    // round through Resume, to reach Credits again.
    Select(*menu, Credits);
    PressKey(Keys::Enter);
    PressKey('Q');
    EXPECT_FALSE(menu->showingCredits);
}

}  // namespace
