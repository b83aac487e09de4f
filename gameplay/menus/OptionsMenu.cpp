/*
 * Runs the options screen on top of a ButtonColumn, which holds the title, the buttons and the
 * selection. Initialize builds the column and must come before Show. SelectNext, SelectPrevious
 * and Show end with PlaceCursor to keep the cursor beside the highlighted button. The input
 * listeners call in while the controller's showingOptions is set, and Back clears that flag to
 * hand input back to the menu.
 */
#include "gameplay/menus/OptionsMenu.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/MenuSupport.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/sound/SoundEmitter.hpp"
#include "presentation/sound/SoundManager.hpp"

namespace {

constexpr Vec3 ButtonBaseScale{3.5f, 3.5f, 0.0f};
constexpr float ButtonScaling = 3.5f;
constexpr float TitleScaling = 5.0f;

// By index: what Activate does with each is in OptionsMenu::Activate.
constexpr MenuPicture ButtonPictures[] = {
    {"NoButton", "Menu_Back.png"},
    {"YesButton", "Menu_FullScreen.png"},
    {"YesButton", "Menu_MuteMusic.png"},
    {"YesButton", "Menu_MuteAll.png"},
};
constexpr MenuPicture TitlePicture{"ConfirmPrompt", "Menu_Options.png"};

// The values are the row numbers of ButtonPictures, so the two must change together.
enum OptionsButton { BackButton, FullScreenButton, MuteMusicButton, MuteAllButton };

// Show: the title this far above the camera, the buttons from this far above it downward.
constexpr float TitleRise = 8.0f;
constexpr float FirstButtonRise = 5.0f;
constexpr float ButtonSpacing = 2.5f;

}  // namespace

OptionsMenu::OptionsMenu(IEntity* owner, MenuController* controller)
    : IComponent(ComponentType::OptionsMenu, owner, "component", true), buttons(ButtonBaseScale), controller(controller) {}

OptionsMenu::~OptionsMenu() { buttons.DestroyHeading(); }

bool OptionsMenu::Initialize() {
    if (initialised) {
        return true;
    }
    buttons.Build(ButtonPictures, ButtonScaling, TitlePicture, TitleScaling);
    PlaceCursor();
    Hide();
    initialised = true;
    return true;
}

void OptionsMenu::Show() {
    const Vec3 camera = MainCameraPosition();
    // Lined up anew on each Show, as the camera may have moved. With the camera at y 10 the title
    // stands at 18 and the buttons at 15, 12.5, 10 and 7.5.
    buttons.LineUp(camera.x, camera.y + TitleRise, camera.y + FirstButtonRise, ButtonSpacing);
    buttons.Show();
    buttons.Select(BackButton);
    PlaceCursor();
}

void OptionsMenu::Hide() {
    buttons.Select(BackButton);
    // The owner is the cursor object, which is separate from the column's buttons and needs hiding
    // by itself.
    GetOwner()->Hide();
    buttons.Hide();
}

void OptionsMenu::SelectNext() {
    buttons.SelectNext();
    PlaceCursor();
}

void OptionsMenu::SelectPrevious() {
    buttons.SelectPrevious();
    PlaceCursor();
}

void OptionsMenu::Back() {
    Hide();
    // The menu lives on another object and may be gone; then the screen just hides.
    if (MenuController* menu = controller.Get()) {
        menu->ShowButtons();
        menu->showingOptions = false;
    }
}

void OptionsMenu::Activate() {
    switch (buttons.Selected()) {
        case BackButton:
            Back();
            break;
        case FullScreenButton:
            if (GraphicsManager::Instance != nullptr) {
                GraphicsManager::Instance->GetWindow().ToggleFullscreen();
            }
            break;
        case MuteMusicButton:
            if (FactoryAccess::Instance != nullptr) {
                // Toggles the level's own emitter only, while Mute all below acts on the whole
                // sound system.
                FactoryAccess::Instance->GetLevelSoundEmitter()->ToggleMute();
            }
            break;
        case MuteAllButton:
            if (SoundManager* sound = RunningSound()) {
                sound->ToggleMuteAll();
            }
            break;
        default:
            break;
    }
}

void OptionsMenu::PlaceCursor() { buttons.PlaceCursor(*GetOwner(), controller.Get()); }
