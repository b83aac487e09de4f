#pragma once

#include "engine/objects/ComponentRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "gameplay/menus/ButtonColumn.hpp"

class MenuController;

// Component type 38: the yes/no prompt that the main-menu, restart and quit actions ask first.
// Its own object is its hidden cursor. A yes goes to the main menu, restarts the level or ends
// the game, as its mode flags say; a no goes back to the menu's buttons.
class ConfirmDestroy : public IComponent {
public:
    ConfirmDestroy(IEntity* owner, MenuController* controller);
    // Queues the prompt object for destruction.
    ~ConfirmDestroy() override;

    // The first call makes the No and Yes buttons and the prompt, all hidden; true every time.
    bool Initialize() override;

    // Lines the prompt and the buttons up under the main camera.
    void Place();
    // Shows the prompt and both buttons with No highlighted.
    void Show();
    // Hides the prompt and both buttons; No is selected again.
    void Hide();
    void ToggleSelection();
    // No cancels; yes carries out the mode.
    void Choose();
    // Back to the menu's buttons with the modes cleared.
    void Cancel();

    int GetSelected() const { return buttons.Selected(); }

    bool goToMenu = false;  // a yes goes to the main menu
    bool restart = false;   // a yes restarts the level

private:
    void PlaceCursor();
    void FinishYes();

    ButtonColumn buttons;  // No (index 0), then Yes, under the question
    ComponentRef<MenuController> controller;  // the menu on another object that this screen hands back to
    bool initialised = false;
};
