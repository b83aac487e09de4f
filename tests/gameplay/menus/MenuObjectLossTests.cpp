/*
 * Destroys parts of the level's pause menu and checks that input to the remaining parts still
 * works. SetUp starts a gameplay level and finds its controller, Destroy removes an object at once
 * by flushing the queue, and Pause opens the menu. One test removes things before the menu opens,
 * the other while a sub-screen is showing.
 */
#include "RunningGameTest.hpp"

#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"

// The pause menu's buttons and sub-screens are objects of their own, which a script may destroy:
// the menu goes on with what is left.

namespace {

// Indexes into GetButtons(), from the top. They stay valid after a loss, since a destroyed button
// leaves a null in its slot.
enum PauseButtonIndex { Resume, Restart, Credits, HowToPlay, MainMenu, Options, Quit };

class MenuObjectLossTest : public RunningGameTest {
protected:
    void SetUp() override {
        RunningGameTest::SetUp();
        StartLevelNamed("Level_1");
        RunFrame();
        menu = static_cast<MenuController*>(Find("PauseController")->GetComponent(ComponentType::MenuController));
        ASSERT_NE(menu, nullptr);
    }

    // As a script's Destroy does, at the end of the frame.
    void Destroy(IEntity* object) {
        // The pointer must not be used after this call, as the flush carries out the destruction.
        ASSERT_NE(object, nullptr);
        FactoryAccess::Instance->DestroyObject(object->GetId());
        engine->factory->FlushDestroyQueue();
    }

    // The frame runs with Paused already set, so the input update notes the pause; pad buttons are
    // ignored by the menu until then.
    void Pause() {
        RequestPauseMenu({});
        Paused = true;
        RunFrame();
    }

    bool Showing() const { return menu->showingHowTo || menu->showingCredits || menu->showingQuitConfirm || menu->showingOptions; }

    MenuController* menu = nullptr;
};

TEST_F(MenuObjectLossTest, ButtonsWhoseSubScreenIsGoneDoNothingAndTheOthersStillWork) {
    Destroy(menu->GetButtons()[Restart]);
    for (IEntity* screen : FindAll("HowTo")) {
        Destroy(screen);
    }
    // Restart, MainMenu and Quit share this one prompt, so its loss disables three buttons.
    Destroy(Find("QuitConfirmation"));
    Destroy(Find("Options"));
    Pause();

    for (const int button : {Restart, Credits, HowToPlay, MainMenu, Options, Quit}) {
        // Select presses Down until the index matches, so the emptied Restart slot must still be
        // selectable or this would never return.
        Select(*menu, button);
        PressKey(Keys::Enter);
        EXPECT_FALSE(Showing()) << button;
        EXPECT_TRUE(menu->GetButtons()[Resume]->IsVisible()) << button;
    }
    EXPECT_EQ(menu->GetButtons()[Restart], nullptr);
    EXPECT_EQ(GameState, GameplayState);

    Select(*menu, Resume);
    PressKey(Keys::Enter);
    EXPECT_FALSE(Paused);
}

TEST_F(MenuObjectLossTest, ASubScreenWhoseObjectGoesWhileShownHandsBackToTheButtons) {
    Pause();
    Select(*menu, Options);
    PressKey(Keys::Enter);
    ASSERT_TRUE(menu->showingOptions);
    Destroy(Find("Options"));
    PressKey(Keys::Down);
    EXPECT_FALSE(menu->showingOptions);
    EXPECT_TRUE(menu->GetButtons()[Resume]->IsVisible());

    Select(*menu, Quit);
    PressButton(ButtonA);
    ASSERT_TRUE(menu->showingQuitConfirm);
    // The prompt's own buttons go first; the prompt itself then.
    Destroy(Find("NoButton"));
    Destroy(Find("ConfirmPrompt"));
    PressButton(ButtonDpadDown);
    // The prompt stays open without its parts; only the loss of QuitConfirmation ends it, at the
    // next input.
    EXPECT_TRUE(menu->showingQuitConfirm);
    Destroy(Find("QuitConfirmation"));
    PressButton(ButtonA);
    EXPECT_FALSE(menu->showingQuitConfirm);
    EXPECT_EQ(GameState, GameplayState);
    EXPECT_TRUE(menu->GetButtons()[Resume]->IsVisible());
}

}  // namespace
