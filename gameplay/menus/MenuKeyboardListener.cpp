/*
 * Sends a key that just went down to the screen in front: the how-to pages, the credits, the
 * confirm prompt, the options, or else the menu's own buttons. Each sub-screen's branch returns,
 * so one key press acts on one screen only, even when it closes that screen.
 */
#include "gameplay/menus/MenuKeyboardListener.hpp"

#include "engine/app/GameState.hpp"
#include "gameplay/menus/ConfirmDestroy.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/OptionsMenu.hpp"
#include "presentation/input/KeyboardMessage.hpp"
#include "presentation/input/VirtualKey.hpp"

namespace {

using namespace VirtualKey;

bool IsChoose(int32_t key) { return key == Enter || key == Space; }
bool IsUp(int32_t key) { return key == Up || key == W; }
bool IsDown(int32_t key) { return key == Down || key == S; }

}  // namespace

void MenuKeyboardListener::OnMessage(const Message* message) {
    const auto& keyMessage = *static_cast<const KeyboardMessage*>(message);
    // The pause state is not looked at, so a menu that should ignore keys must have active
    // cleared.
    if (keyMessage.state != KeyTriggered || !controller.active) {
        return;
    }
    const int32_t key = keyMessage.virtualKey;
    // The how-to pages cover the menu and take all of its keys: only their own act while they show.
    if (controller.showingHowTo) {
        if (key == Right || key == D) {
            controller.NextHowToPage();
        } else if (key == Left || key == A) {
            controller.PreviousHowToPage();
        } else if (key == Space || key == Escape) {
            controller.CloseHowTo();
        }
        return;
    }
    // Whichever key it is, it closes the picture and is spent; Enter does not also activate the
    // highlighted button behind it.
    if (controller.showingCredits) {
        controller.CloseCredits();
        return;
    }
    if (controller.showingQuitConfirm) {
        ConfirmDestroy* prompt = controller.GetConfirmPrompt();
        // The flag can outlast the prompt's object; the menu then takes input again from the next
        // key on.
        if (prompt == nullptr) {
            controller.CloseLostScreen();
            return;
        }
        if (IsChoose(key)) {
            prompt->Choose();
        } else if (IsUp(key) || IsDown(key)) {
            prompt->ToggleSelection();
        }
        return;
    }
    if (controller.showingOptions) {
        OptionsMenu* options = controller.GetOptions();
        if (options == nullptr) {
            controller.CloseLostScreen();
            return;
        }
        if (IsChoose(key)) {
            options->Activate();
        } else if (key == Escape) {
            options->Back();
        } else if (IsUp(key)) {
            options->SelectPrevious();
        } else if (IsDown(key)) {
            options->SelectNext();
        }
        return;
    }
    if (IsChoose(key)) {
        controller.Activate();
    } else if (key == Escape && GameState != MenuState) {
        // Reached only outside a menu level; in one, Escape matches no test here and does nothing.
        controller.ResumeGame();
    } else if (IsUp(key)) {
        controller.SelectPrevious();
    } else if (IsDown(key)) {
        controller.SelectNext();
    }
}
