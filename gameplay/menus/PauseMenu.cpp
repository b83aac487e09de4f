/*
 * Builds the pause menu from separate overlay objects: one that carries the MenuController, then
 * one with a MenuButtons component for each row of the table. The controller's object comes first,
 * and without it no button is made. The two sides are not linked here: the buttons register with
 * the controller later, when it is already closed.
 */
#include "gameplay/menus/PauseMenu.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/menus/MenuButtons.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/MenuSupport.hpp"

namespace {

// Every object of the pause menu is named so.
constexpr const char* PauseObjectName = "PauseController";
constexpr const char* ControllerTexture = "Claw-Open.png";
constexpr Vec3 ControllerPlace{0.0f, 10.0f, 0.0f};
constexpr float ButtonSize = 4.0f;

struct PauseButton {
    const char* texture;
    // Once MoveTo runs, only the order of these heights counts: with all seven registered and y 0,
    // Resume goes from 2 to 5 and Quit from -14 to -13.
    float y;
    const char* action;
};

// In the order they are made; the controller sorts them by height when they register.
constexpr PauseButton PauseButtons[] = {
    {"Menu_CreditsButton.png", -4.0f, MenuAction::Credits}, {"Menu_Quit.png", -14.0f, MenuAction::Quit},
    {"Menu_Resume.png", 2.0f, MenuAction::Unpause},         {"Menu_HowTo.png", -6.0f, MenuAction::HowToPlay},
    {"Menu_Main.png", -8.0f, MenuAction::MainMenu},         {"Menu_Restart.png", -2.0f, MenuAction::Restart},
    {"Menu_Options.png", -10.0f, MenuAction::Options},
};

}  // namespace

void BuildPauseMenu() {
    IEntity* controllerObject = CreateOverlayObject(PauseObjectName, ControllerTexture, ControllerPlace);
    if (controllerObject == nullptr) {
        return;
    }
    auto* controller = new MenuController(controllerObject);
    // A refused component is not owned by the object, so it is freed here, and the build stops
    // before the buttons.
    if (!controllerObject->AddComponent(ComponentType::MenuController, controller)) {
        delete controller;
        return;
    }
    controllerObject->Hide();
    for (const PauseButton& row : PauseButtons) {
        IEntity* button = CreateOverlayObject(PauseObjectName, row.texture, {0.0f, row.y, 0.0f});
        if (button == nullptr) {
            // One missing button does not stop the menu; MoveTo later spaces the others evenly
            // without a gap.
            continue;
        }
        Vec3& scale = button->GetTransform()->Scale;
        scale.x = ButtonSize;
        scale.y = ButtonSize;
        auto* component = new MenuButtons(button, row.action);
        if (!button->AddComponent(ComponentType::MenuButtons, component)) {
            delete component;
        }
    }
    // No button has registered yet: this hides only the controller's own object.
    controller->Close();
}
