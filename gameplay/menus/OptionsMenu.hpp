#pragma once

#include "engine/objects/ComponentRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "gameplay/menus/ButtonColumn.hpp"

class MenuController;

// Component type 52: the options screen of a menu, with the buttons Back, Full screen, Mute
// music and Mute all under a title. Its own object is its hidden cursor.
class OptionsMenu : public IComponent {
public:
    OptionsMenu(IEntity* owner, MenuController* controller);
    // Queues the title object for destruction.
    ~OptionsMenu() override;

    // The first call makes the title and the buttons, all hidden; true every time.
    bool Initialize() override;

    // Shows the title and the buttons under the main camera, with Back highlighted.
    void Show();
    // Hides the title and the buttons; Back is highlighted again.
    void Hide();
    void SelectNext();
    void SelectPrevious();
    // Back to the menu's buttons.
    void Back();
    // Carries out the selected button.
    void Activate();

    int GetSelected() const { return buttons.Selected(); }

private:
    void PlaceCursor();

    ButtonColumn buttons;  // Back, Full screen, Mute music, Mute all, under the title
    ComponentRef<MenuController> controller;  // the menu on another object that this screen hands back to
    bool initialised = false;
};
