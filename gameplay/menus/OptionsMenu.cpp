#include "gameplay/menus/OptionsMenu.hpp"

#include "engine/ComponentType.hpp"
#include "engine/FactoryAccess.hpp"
#include "engine/IEntity.hpp"
#include "engine/Transform.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/MenuSupport.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/sound/SoundEmitter.hpp"
#include "presentation/sound/SoundManager.hpp"

namespace {

constexpr Vec3 ButtonBaseScale{3.5f, 3.5f, 0.0f};
constexpr float ButtonScaling = 3.5f;
constexpr float TitleScaling = 5.0f;

struct OptionsPart {
    const char* name;
    const char* texture;
};
// By index: what Activate does with each is in OptionsMenu::Activate.
constexpr OptionsPart ButtonParts[] = {
    {"NoButton", "Menu_Back.png"},
    {"YesButton", "Menu_FullScreen.png"},
    {"YesButton", "Menu_MuteMusic.png"},
    {"YesButton", "Menu_MuteAll.png"},
};
constexpr OptionsPart TitlePicture{"ConfirmPrompt", "Menu_Options.png"};

enum OptionsButton { BackButton, FullScreenButton, MuteMusicButton, MuteAllButton };

// Show: the title this far above the camera, the buttons from this far above it downward.
constexpr float TitleRise = 8.0f;
constexpr float FirstButtonRise = 5.0f;
constexpr float ButtonSpacing = 2.5f;

}  // namespace

OptionsMenu::OptionsMenu(IEntity* owner, MenuController* controller)
    : IComponent(ComponentType::OptionsMenu, owner, "component", true), buttons(ButtonBaseScale), controller(controller) {}

OptionsMenu::~OptionsMenu() {
    if (title != nullptr && FactoryAccess::Instance != nullptr) {
        FactoryAccess::Instance->DestroyObject(titleId);
    }
}

bool OptionsMenu::Initialize() {
    if (initialised) {
        return true;
    }
    for (const OptionsPart& part : ButtonParts) {
        buttons.Append(CreateMenuPicture(part.name, part.texture, ButtonScaling));
    }
    title = CreateMenuPicture(TitlePicture.name, TitlePicture.texture, TitleScaling);
    titleId = title != nullptr ? title->GetId() : -1;
    PlaceCursor();
    Hide();
    initialised = true;
    return true;
}

void OptionsMenu::Show() {
    const Vec3 camera = MainCameraPosition();
    if (title != nullptr) {
        Vec3& translation = title->GetTransform()->Translation;
        translation.x = camera.x;
        translation.y = camera.y + TitleRise;
        title->Show();
    }
    for (size_t i = 0; i < buttons.Buttons().size(); ++i) {
        Vec3& translation = buttons.Buttons()[i]->GetTransform()->Translation;
        translation.x = camera.x;
        translation.y = camera.y + FirstButtonRise - ButtonSpacing * static_cast<float>(i);
    }
    buttons.Show();
    buttons.Select(BackButton);
    PlaceCursor();
}

void OptionsMenu::Hide() {
    buttons.Select(BackButton);
    GetOwner()->Hide();
    if (title != nullptr) {
        title->Hide();
    }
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
    controller->ShowButtons();
    Hide();
    controller->showingOptions = false;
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

void OptionsMenu::PlaceCursor() { buttons.PlaceCursor(*GetOwner()); }
