#include "gameplay/menus/ConfirmDestroy.hpp"

#include "engine/ComponentType.hpp"
#include "engine/FactoryAccess.hpp"
#include "engine/GameState.hpp"
#include "engine/IEntity.hpp"
#include "engine/LevelFlow.hpp"
#include "engine/Transform.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/MenuSupport.hpp"

namespace {

constexpr Vec3 ButtonBaseScale{5.0f, 5.0f, 1.0f};
constexpr float ButtonScaling = 5.0f;
constexpr float PromptScaling = 6.0f;

constexpr int No = 0;

struct PromptPart {
    const char* name;
    const char* texture;
};
constexpr PromptPart ButtonParts[] = {{"NoButton", "Menu_No.png"}, {"YesButton", "Menu_Yes.png"}};
constexpr PromptPart PromptPicture{"ConfirmPrompt", "Menu_Prompt.png"};

// Place: the prompt this far above the camera, the buttons from the camera's height downward.
constexpr float PromptRise = 5.5f;
constexpr float ButtonSpacing = 4.0f;

}  // namespace

ConfirmDestroy::ConfirmDestroy(IEntity* owner, MenuController* controller)
    : IComponent(ComponentType::ConfirmDestroy, owner, "component", true), buttons(ButtonBaseScale), controller(controller) {}

ConfirmDestroy::~ConfirmDestroy() {
    if (prompt != nullptr && FactoryAccess::Instance != nullptr) {
        FactoryAccess::Instance->DestroyObject(promptId);
    }
}

bool ConfirmDestroy::Initialize() {
    if (initialised) {
        return true;
    }
    for (const PromptPart& part : ButtonParts) {
        buttons.Append(CreateMenuPicture(part.name, part.texture, ButtonScaling));
    }
    prompt = CreateMenuPicture(PromptPicture.name, PromptPicture.texture, PromptScaling);
    promptId = prompt != nullptr ? prompt->GetId() : -1;
    PlaceCursor();
    Hide();
    initialised = true;
    GetOwner()->Hide();
    return true;
}

void ConfirmDestroy::Place() {
    const Vec3 camera = MainCameraPosition();
    if (prompt != nullptr) {
        Vec3& translation = prompt->GetTransform()->Translation;
        translation.x = camera.x;
        translation.y = camera.y + PromptRise;
    }
    for (size_t i = 0; i < buttons.Buttons().size(); ++i) {
        Vec3& translation = buttons.Buttons()[i]->GetTransform()->Translation;
        translation.x = camera.x;
        translation.y = camera.y - ButtonSpacing * static_cast<float>(i);
    }
    PlaceCursor();
}

void ConfirmDestroy::Show() {
    if (prompt != nullptr) {
        prompt->Show();
    }
    buttons.Show();
    buttons.Select(No);
    PlaceCursor();
    GetOwner()->GetTransform()->UpdateWorld();
}

void ConfirmDestroy::Hide() {
    buttons.Select(No);
    if (prompt != nullptr) {
        prompt->Hide();
    }
    buttons.Hide();
}

void ConfirmDestroy::ToggleSelection() {
    buttons.Select(1 - buttons.Selected());
    PlaceCursor();
}

void ConfirmDestroy::Choose() {
    if (buttons.Selected() == No) {
        Cancel();
        return;
    }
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
    controller->ShowButtons();
    Hide();
    controller->showingQuitConfirm = false;
    goToMenu = false;
    restart = false;
}

void ConfirmDestroy::PlaceCursor() { buttons.PlaceCursor(*GetOwner()); }

void ConfirmDestroy::FinishYes() {
    controller->showingQuitConfirm = false;
    Hide();
    goToMenu = false;
    restart = false;
    Paused = false;
}
