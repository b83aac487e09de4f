/*
 * Asks for a yes or no before the level is left or restarted or the game ends. The menu controller
 * sets the two mode flags, then calls Place and Show; Choose reads the flags when the answer
 * comes. Cancel and FinishYes both clear the flags and the menu's showingQuitConfirm, so that the
 * next question starts fresh.
 */
#include "gameplay/menus/ConfirmDestroy.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/MenuSupport.hpp"

namespace {

constexpr Vec3 ButtonBaseScale{5.0f, 5.0f, 1.0f};
constexpr float ButtonScaling = 5.0f;
constexpr float PromptScaling = 6.0f;

constexpr int No = 0;

constexpr MenuPicture ButtonPictures[] = {{"NoButton", "Menu_No.png"}, {"YesButton", "Menu_Yes.png"}};
constexpr MenuPicture PromptPicture{"ConfirmPrompt", "Menu_Prompt.png"};

// Place: the prompt this far above the camera, the buttons from the camera's height downward.
constexpr float PromptRise = 5.5f;
constexpr float ButtonSpacing = 4.0f;

}  // namespace

ConfirmDestroy::ConfirmDestroy(IEntity* owner, MenuController* controller)
    : IComponent(ComponentType::ConfirmDestroy, owner, "component", true), buttons(ButtonBaseScale), controller(controller) {}

ConfirmDestroy::~ConfirmDestroy() { buttons.DestroyHeading(); }

bool ConfirmDestroy::Initialize() {
    // A second Build would append another pair of buttons to the column.
    if (initialised) {
        return true;
    }
    buttons.Build(ButtonPictures, ButtonScaling, PromptPicture, PromptScaling);
    PlaceCursor();
    Hide();
    initialised = true;
    GetOwner()->Hide();
    return true;
}

void ConfirmDestroy::Place() {
    const Vec3 camera = MainCameraPosition();
    buttons.LineUp(camera.x, camera.y + PromptRise, camera.y, ButtonSpacing);
    PlaceCursor();
}

void ConfirmDestroy::Show() {
    buttons.Show();
    // Each showing starts on No, so confirming without moving the selection cancels.
    buttons.Select(No);
    PlaceCursor();
    GetOwner()->GetTransform()->UpdateWorld();
}

void ConfirmDestroy::Hide() {
    buttons.Select(No);
    buttons.Hide();
}

void ConfirmDestroy::ToggleSelection() {
    // Works for exactly two choices: 1 - 0 is 1 and 1 - 1 is 0.
    buttons.Select(1 - buttons.Selected());
    PlaceCursor();
}

void ConfirmDestroy::Choose() {
    if (buttons.Selected() == No) {
        Cancel();
        return;
    }
    // With both flags set the main menu wins; with neither set, a yes ends the game.
    if (goToMenu) {
        UnpauseAllSound();
        RequestLevel(MainMenuLevel);
        FinishYes();
    } else if (restart) {
        UnpauseAllSound();
        if (FactoryAccess::Instance != nullptr) {
            FactoryAccess::Instance->ReloadLevel();
        }
        FinishYes();
    } else {
        GameState = QuitState;
    }
}

void ConfirmDestroy::Cancel() {
    // The column goes first, then ShowButtons brings the menu's cursor back to its own button.
    Hide();
    if (MenuController* menu = controller.Get()) {
        menu->ShowButtons();
        menu->showingQuitConfirm = false;
    }
    goToMenu = false;
    restart = false;
}

void ConfirmDestroy::PlaceCursor() { buttons.PlaceCursor(*GetOwner(), controller.Get()); }

// Unlike Cancel, this leaves the menu's buttons hidden and ends the pause, because the level is
// about to change.
void ConfirmDestroy::FinishYes() {
    if (MenuController* menu = controller.Get()) {
        menu->showingQuitConfirm = false;
    }
    Hide();
    goToMenu = false;
    restart = false;
    Paused = false;
}
