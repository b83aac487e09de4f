/*
 * Shows a logo through timed phases that share one timer, reset as each phase ends. The
 * constructor makes the picture object; Update then advances the phase flags in order and sets the
 * sprite's colour through SetGrey. With every phase run in full, the menu is requested after at
 * least 0.5 + 1.0 + 1.3 + 1.0 = 3.8 seconds.
 */
#include "gameplay/menus/TeamLogoFade.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/menus/GreyColour.hpp"
#include "gameplay/menus/MenuSupport.hpp"
#include "gameplay/menus/ScreenEntity.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/input/InputManager.hpp"

namespace {

constexpr Vec3 LogoScale{9.0f, 4.5f, 1.0f};
constexpr const char* LogoPath = "Assets\\Textures\\ThistleLogoWhite.png";
constexpr const char* LogoState = "TeamLogo";
constexpr uint32_t Black = 0xFF000000;

}  // namespace

TeamLogoFade::TeamLogoFade(IEntity* owner) : IComponent(ComponentType::TeamLogoFade, owner, "component", true) {
    IEntity* object = CreateScreenEntity(LogoScale);
    screen = EntityRef(object);
    if (object == nullptr) {
        return;
    }
    if (object->sprite != nullptr) {
        object->sprite->AddSpriteFromFile(LogoPath, 0, 0, 1, 1.0f, LogoState, true);
    }
    object->GetTransform()->Scale.y *= 2.0f;
}

void TeamLogoFade::Update(float dt) {
    if (InputManager::Instance != nullptr && InputManager::Instance->IsAnyKeyTriggered()) {
        RequestLevel(MainMenuLevel);
        return;
    }
    timer += dt;
    if (!delayDone) {
        if (timer >= delay) {
            // Time beyond the phase's end is dropped: a timer of 0.52 restarts at 0, not 0.02.
            timer = 0.0f;
            delayDone = true;
        }
    } else if (!fadeInDone) {
        SetGrey(timer / fadeInTime);
        if (timer >= fadeInTime) {
            // The last step can overshoot, such as 1.02 / 1.0, so the fade ends on exactly full
            // grey.
            SetGrey(1.0f);
            timer = 0.0f;
            fadeInDone = true;
        }
    } else if (!holdDone) {
        if (timer >= holdTime) {
            timer = 0.0f;
            holdDone = true;
        }
    } else {
        // Falls from 1 to 0: a timer of 0.25 gives 0.75. Past the end it turns negative, and the
        // black set below replaces that result.
        SetGrey((fadeOutTime - timer) / fadeOutTime);
        if (timer >= fadeOutTime) {
            if (IEntity* object = screen.Get(); object != nullptr && object->sprite != nullptr) {
                object->sprite->GetColorRef() = Black;
            }
            timer = 0.0f;
            RequestLevel(MainMenuLevel);
        }
    }
}

void TeamLogoFade::SetGrey(float value) {
    // The object is looked up on every call, as it may be gone by now.
    if (IEntity* object = screen.Get(); object != nullptr && object->sprite != nullptr) {
        Platform::Colour& colour = object->sprite->GetColorRef();
        colour = GreyColour(colour, value);
    }
}
