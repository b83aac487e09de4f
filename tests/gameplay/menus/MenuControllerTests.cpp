/*
 * Checks how a menu collects its buttons and moves its highlight, and what choosing a button does.
 * MakeMenu builds the cursor, its controller and the buttons, but the controller's list stays
 * empty until RunFrame has updated the objects once. After that the tests send key and pad
 * messages straight through the dispatcher and read the selection, scales, positions and global
 * game state. A test that skips the frame therefore works on a menu without registered buttons.
 */
#include "RunningGameTest.hpp"

#include "gameplay/menus/MenuButtons.hpp"
#include "gameplay/menus/MenuController.hpp"

#include <utility>

namespace {

// A menu made by hand in a menu level: a cursor object with its controller and buttons at the
// heights given, started as a level start does; their first frame registers the buttons.
class MenuControllerTest : public RunningGameTest {
protected:
    // Each pair is a height and an action; the action also becomes the object's name, which is
    // what ButtonOrder reads back.
    void MakeMenu(const std::vector<std::pair<float, std::string>>& buttons) {
        cursor = FactoryAccess::Instance->CreateSpriteObject("Cursor", "Menu_Cursor.png", 0.0f, 0.0f, 0.0f, 0xFFFFFFFF, false);
        controller = new MenuController(cursor);
        cursor->AddComponent(ComponentType::MenuController, controller);
        for (const auto& [y, action] : buttons) {
            IEntity* button = FactoryAccess::Instance->CreateSpriteObject(action, "Menu_Start.png", 7.0f, y, 0.0f, 0xFFFFFFFF, false);
            // Unequal scales let a test tell x from y: highlighted, 2 by 1 becomes 3 by 1.5.
            button->GetTransform()->Scale = {2.0f, 1.0f, 1.0f};
            button->AddComponent(ComponentType::MenuButtons, new MenuButtons(button, action));
        }
        FactoryAccess::Instance->InitializeObjects();
    }

    std::vector<std::string> ButtonOrder() const {
        std::vector<std::string> names;
        for (IEntity* button : controller->GetButtons()) {
            names.push_back(button->Name);
        }
        return names;
    }

    IEntity* cursor = nullptr;
    // Handed to the cursor object as a component; the fixture only borrows both pointers and
    // deletes neither.
    MenuController* controller = nullptr;
};

TEST_F(MenuControllerTest, ButtonsRegisterSortedFromTheTopWithTheFirstHighlightedAndTheCursorBesideIt) {
    // Given out of order on purpose: heights 2, -2, 0 have to come back as 2, 0, -2.
    MakeMenu({{2.0f, "top"}, {-2.0f, "bottom"}, {0.0f, "middle"}});
    EXPECT_TRUE(controller->GetButtons().empty());

    RunFrame();

    ASSERT_EQ(ButtonOrder(), (std::vector<std::string>{"top", "middle", "bottom"}));
    const std::vector<IEntity*>& buttons = controller->GetButtons();
    EXPECT_EQ(ScaleOf(*buttons[0]).x, 3.0f);
    EXPECT_EQ(ScaleOf(*buttons[0]).y, 1.5f);
    EXPECT_EQ(ScaleOf(*buttons[1]).x, 2.0f);
    EXPECT_EQ(ScaleOf(*buttons[2]).y, 1.0f);
    // 1.5 times the highlighted button's scale x to its left.
    EXPECT_EQ(TranslationOf(*cursor).x, 7.0f - 4.5f);
    EXPECT_EQ(TranslationOf(*cursor).y, 2.0f);
    for (IEntity* button : buttons) {
        EXPECT_TRUE(button->GetComponent(ComponentType::MenuButtons) != nullptr);
        EXPECT_TRUE(static_cast<MenuButtons*>(button->GetComponent(ComponentType::MenuButtons))->registered);
    }
}

TEST_F(MenuControllerTest, KeysAndPadMoveTheHighlightWrappingAroundBothEnds) {
    MakeMenu({{2.0f, "a"}, {0.0f, "b"}, {-2.0f, "c"}});
    RunFrame();

    // The steps share one menu, so each starts where the one before ended. From 0, Up wraps to 2
    // and Down wraps back to 0; reordering the rows would change the expected numbers.
    const struct {
        void (*input)();
        int selected;
    } steps[] = {
        {[] { PressKey(Keys::Up); }, 2},           {[] { PressKey(Keys::Down); }, 0},
        {[] { PressKey('S'); }, 1},                {[] { PressKey('W'); }, 0},
        {[] { PressButton(ButtonDpadUp); }, 2},    {[] { PressButton(ButtonDpadDown); }, 0},
        {[] { PushStick(0.0f, -1.0f); }, 1},       {[] { PushStick(0.0f, 1.0f); }, 0},
    };
    for (const auto& step : steps) {
        step.input();
        EXPECT_EQ(controller->GetSelected(), step.selected);
        const IEntity& highlighted = *controller->GetButtons()[step.selected];
        EXPECT_EQ(ScaleOf(highlighted).x, 3.0f);
        EXPECT_EQ(TranslationOf(*cursor).y, TranslationOf(highlighted).y);
        // The cursor's world place follows at once.
        EXPECT_EQ(cursor->GetTransform()->WorldTranslation.y, TranslationOf(highlighted).y);
    }
}

TEST_F(MenuControllerTest, AKeyBeforeAnyButtonRegisteredChangesNothing) {
    // No frame runs here, so Enter has no registered button to choose and Down nothing to move to.
    MakeMenu({{0.0f, "Level_1"}});

    PressKey(Keys::Enter);
    PressKey(Keys::Down);

    EXPECT_EQ(GameState, MenuState);
    EXPECT_EQ(controller->GetSelected(), 0);
}

TEST_F(MenuControllerTest, ALevelButtonClosesTheMenuAndChangesLevelAtTheEndOfTheFrame) {
    MakeMenu({{0.0f, "Level_2"}});
    RunFrame();
    // Set only after the frame, because RunFrame skips the objects while Paused and the button
    // would not register. Starting from true also makes the later check prove that the choice
    // cleared it.
    Paused = true;

    PressKey(Keys::Space);

    EXPECT_EQ(GameState, LevelChangeState);
    EXPECT_EQ(NextLevelName, "Level_2");
    EXPECT_FALSE(Paused);
    EXPECT_FALSE(controller->active);
    EXPECT_FALSE(cursor->IsVisible());
    EXPECT_FALSE(controller->GetButtons()[0]->IsVisible());
    EXPECT_FALSE(SoundPaused());
}

}  // namespace
