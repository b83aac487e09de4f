#pragma once

#include "engine/objects/ComponentRef.hpp"
#include "engine/objects/EntityRef.hpp"
#include "engine/objects/IComponent.hpp"

#include <memory>
#include <vector>

class ConfirmDestroy;
class MenuButtons;
class MenuGamepadListener;
class MenuKeyboardListener;
class MenuListener;
class OptionsMenu;

// Component type 33: a menu. Its object is the cursor, placed beside the highlighted button of
// the column in front: its own buttons, the options' or the confirm prompt's; a shown cursor goes
// hidden while the how-to pages or the credits are in front. It keeps the buttons that registered
// with it sorted from the top, moves the highlight over them on keys and pad buttons, and carries
// out the chosen button's action. Beside the buttons it owns four sub-screens, at most one shown
// at a time: the how-to-play pages, the credits picture, the confirm prompt and the options screen.
// Buttons and sub-screens are objects of their own; one that a script destroyed is left out.
class MenuController : public IComponent {
public:
    // Active, with its three listeners made but not yet registered.
    explicit MenuController(IEntity* owner);
    // Its listeners leave the dispatcher.
    ~MenuController() override;

    // The first call registers the listeners and makes the sub-screens; true every time.
    bool Initialize() override;

    // Shows the buttons and takes input again with the first button highlighted; nothing
    // while the confirm prompt is shown. A hidden cursor object stays hidden.
    void Open();
    // Hides the cursor object and the buttons, highlights the first button and stops taking input.
    // The cursor stays hidden until something shows its object again.
    void Close();
    // Move the highlight down / up, wrapping around.
    void SelectNext();
    void SelectPrevious();
    // Takes the button object into the list, kept sorted by y from high to low, and highlights
    // the first. A button that registers with a closed menu is hidden with it.
    void RegisterButton(IEntity* button);
    // Lines the buttons up from (x, y + 5) downward in steps of 3, the cursor 3 units left of
    // the selected one; z stays.
    void MoveTo(float x, float y, float z);
    // Shows the buttons, and the cursor beside the highlighted one when it went hidden with them.
    void ShowButtons();
    // Hides the buttons, and a shown cursor with them.
    void HideButtons();
    // While a column of the options or the confirm prompt is in front: a cursor that went hidden
    // with the buttons shows beside that column's highlighted button.
    void ShowCursorBeside(const IEntity& button);
    // Carries out the selected button's action; nothing before a button has registered, nor
    // when the button or the sub-screen it opens is gone.
    void Activate();
    // Closes every menu, unpauses the game and its sound.
    void ResumeGame();
    // Turn the how-to pages forward / back, wrapping around the three.
    void NextHowToPage();
    void PreviousHowToPage();
    // Hide the how-to pages / the credits picture and show the buttons again.
    void CloseHowTo();
    void CloseCredits();
    // The prompt or the options screen went with its object while shown: the buttons show and
    // take input again.
    void CloseLostScreen();

    // Null until Initialize has made them, and once they are gone.
    ConfirmDestroy* GetConfirmPrompt() const;
    OptionsMenu* GetOptions() const;
    IEntity* GetHowToScreen() const { return howToScreen.Get(); }
    IEntity* GetCreditsScreen() const { return creditsScreen.Get(); }
    // From the top; a button that is gone reads null.
    std::vector<IEntity*> GetButtons() const;
    int GetSelected() const { return selected; }

    bool active = true;  // the menu takes input
    bool showingHowTo = false;
    bool showingCredits = false;
    bool showingQuitConfirm = false;
    bool showingOptions = false;

private:
    // Highlights the selected button, unhighlights the others and places the cursor beside it.
    void HighlightSelected();
    // The cursor's translation := the button's, with x reduced by 1.5 times its scale x.
    void PlaceCursorBeside(const IEntity& button);
    // Refreshes the cursor object's world transform.
    void RefreshCursor();
    void ShowAtCamera(IEntity& screen);
    void AskToConfirm(bool goToMenu, bool restart);
    MenuButtons* SelectedButton() const;

    EntityRef howToScreen;
    EntityRef creditsScreen;
    ComponentRef<ConfirmDestroy> confirmPrompt;  // on its own object, "QuitConfirmation"
    ComponentRef<OptionsMenu> options;           // on its own object, "Options"
    int selected = 0;
    int howToPage = 0;  // 0 to 2
    bool initialised = false;
    // The cursor was shown when the buttons went hidden for a sub-screen; it comes back with them.
    bool cursorHiddenWithButtons = false;
    std::vector<EntityRef> buttons;
    // Held here until Initialize hands them to the dispatcher.
    std::unique_ptr<MenuKeyboardListener> keyboardListener;
    std::unique_ptr<MenuGamepadListener> gamepadListener;
    std::unique_ptr<MenuListener> menuListener;
};
