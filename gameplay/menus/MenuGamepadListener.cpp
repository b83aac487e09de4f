/*
 * Turns a pad message into calls on the menu or on the sub-screen in front of it. OnMessage first
 * drops input the menu may not take, then tests the controller's showing flags in a fixed order:
 * how-to pages, confirm prompt, credits, options, and last the menu's own buttons. The flags live
 * in the controller and are read anew for each message, so closing a screen sends the next message
 * to whatever is in front then.
 */
#include "gameplay/menus/MenuGamepadListener.hpp"

#include "engine/app/GameState.hpp"
#include "gameplay/menus/ConfirmDestroy.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/OptionsMenu.hpp"
#include "presentation/input/GamepadMessage.hpp"
#include "presentation/input/InputManager.hpp"

namespace {

// A message about the button without the triggered flag does not count.
bool Pressed(const GamepadMessage& message, int32_t button) { return message.button == button && message.triggered; }

bool PressedChoose(const GamepadMessage& message) { return Pressed(message, ButtonA) || Pressed(message, ButtonX); }

bool StickTriggered(const GamepadMessage& message) { return message.leftStickState == AxisTriggered; }

}  // namespace

void MenuGamepadListener::OnMessage(const Message* message) {
    const auto& pad = *static_cast<const GamepadMessage*>(message);
    // Without an input manager the game counts as not paused, so only a menu level lets input
    // through.
    const bool pausedAtUpdate = InputManager::Instance != nullptr && InputManager::Instance->pausedAtUpdate;
    if ((!pausedAtUpdate && GameState != MenuState) || !controller.active) {
        return;
    }

    if (controller.showingHowTo) {
        if (pad.rightTriggerState == AxisTriggered) {
            controller.NextHowToPage();
        } else if (pad.leftTriggerState == AxisTriggered) {
            controller.PreviousHowToPage();
        }
        // The trigger, stick and d-pad tests are independent: a message with both the right
        // trigger and the stick triggered to the right turns two pages, from 0 to 2.
        if (StickTriggered(pad) && pad.leftStickX > 0.0f) {
            controller.NextHowToPage();
        } else if (StickTriggered(pad) && pad.leftStickX < 0.0f) {
            controller.PreviousHowToPage();
        }
        if (Pressed(pad, ButtonDpadRight)) {
            controller.NextHowToPage();
        } else if (Pressed(pad, ButtonDpadLeft)) {
            controller.PreviousHowToPage();
        }
        if (Pressed(pad, ButtonB) || Pressed(pad, ButtonStart)) {
            controller.CloseHowTo();
        }
        // Without this return the B that closed the pages would go on to the last test below and,
        // in a gameplay level, also resume the game.
        return;
    }

    if (controller.showingQuitConfirm) {
        ConfirmDestroy* prompt = controller.GetConfirmPrompt();
        if (prompt == nullptr) {
            controller.CloseLostScreen();
            return;
        }
        // The stick's direction does not matter here, as each move just toggles the highlight.
        if (StickTriggered(pad) || Pressed(pad, ButtonDpadUp) || Pressed(pad, ButtonDpadDown)) {
            prompt->ToggleSelection();
        } else if (PressedChoose(pad)) {
            prompt->Choose();
        } else if (Pressed(pad, ButtonB)) {
            prompt->Cancel();
        }
        return;
    }

    // Any button closes the credits picture; the sticks still move the hidden buttons' selection.
    if (controller.showingCredits && pad.triggered) {
        controller.CloseCredits();
        return;
    }
    if (!controller.showingCredits && controller.showingOptions) {
        OptionsMenu* options = controller.GetOptions();
        if (options == nullptr) {
            controller.CloseLostScreen();
            return;
        }
        if ((StickTriggered(pad) && pad.leftStickY > 0.0f) || Pressed(pad, ButtonDpadUp)) {
            options->SelectPrevious();
        } else if ((StickTriggered(pad) && pad.leftStickY < 0.0f) || Pressed(pad, ButtonDpadDown)) {
            options->SelectNext();
        } else if (PressedChoose(pad)) {
            options->Activate();
        } else if (Pressed(pad, ButtonB) || Pressed(pad, ButtonStart)) {
            options->Back();
        }
        return;
    }

    // With the credits in front pad.triggered is false here, so the Pressed tests fail and only
    // the stick can act.
    if ((StickTriggered(pad) && pad.leftStickY > 0.0f) || Pressed(pad, ButtonDpadUp)) {
        controller.SelectPrevious();
    } else if ((StickTriggered(pad) && pad.leftStickY < 0.0f) || Pressed(pad, ButtonDpadDown)) {
        controller.SelectNext();
    } else if (PressedChoose(pad)) {
        controller.Activate();
    } else if ((Pressed(pad, ButtonB) || Pressed(pad, ButtonStart)) && GameState != MenuState) {
        controller.ResumeGame();
    }
}
