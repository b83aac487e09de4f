#include "gameplay/menus/MenuListener.hpp"

#include "gameplay/menus/MenuMessage.hpp"
#include "gameplay/menus/ConfirmDestroy.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/MenuSupport.hpp"
#include "gameplay/menus/OptionsMenu.hpp"

void MenuListener::OnMessage(const Message* message) {
    const auto& menuMessage = *static_cast<const MenuMessage*>(message);
    switch (menuMessage.subtype) {
        case MenuMessage::RegisterButton:
            controller.RegisterButton(menuMessage.entity);
            break;
        case MenuMessage::Open:
            controller.active = true;
            controller.Open();
            break;
        case MenuMessage::Close:
            // The prompt and the options screen close with the menu; the how-to pages and the
            // credits picture stay as they are. Whoever closes the menu unpauses the sound
            // after this pause.
            controller.showingQuitConfirm = false;
            controller.showingOptions = false;
            controller.Close();
            if (ConfirmDestroy* prompt = controller.GetConfirmPrompt()) {
                prompt->Hide();
            }
            PauseAllSound();
            if (OptionsMenu* options = controller.GetOptions()) {
                options->Hide();
            }
            break;
        case MenuMessage::MoveTo:
            controller.MoveTo(menuMessage.x, menuMessage.y, menuMessage.z);
            break;
        default:
            break;
    }
}
