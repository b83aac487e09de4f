/*
 * Runs the credits as a timed screen. The constructor clears the view and makes the picture with
 * its scroll component, Initialize starts the music, and Update counts the time until it requests
 * the main menu. The roll and the timer do not know of each other, so their durations have to be
 * kept in step by hand.
 */
#include "gameplay/menus/CreditsDisplay.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "gameplay/components/ScrollComponent.hpp"
#include "gameplay/menus/MenuSupport.hpp"
#include "gameplay/menus/ScreenEntity.hpp"
#include "gameplay/menus/ScreenSkip.hpp"
#include "presentation/sound/SoundEmitter.hpp"

namespace {

constexpr const char* CreditsObjectName = "credits";
constexpr const char* CreditsTexture = "Menu_Credits.png";
constexpr uint32_t White = 0xFFFFFFFF;
constexpr float CreditsWidening = 18.0f;
constexpr float CreditsHeightening = 30.0f;

// The roll: 2 units per second straight up for 15 s, after 3 s.
constexpr float ScrollSpeed = 2.0f;
constexpr float ScrollSeconds = 15.0f;
constexpr float ScrollDelay = 3.0f;

constexpr const char* CreditsMusic = "Utility/JX's Music/music_escape";
// The roll is over at 3 + 15 = 18 s, after climbing 2 x 15 = 30 units, which leaves 3 s before
// this end.
constexpr float ScreenEnd = 21.0f;

}  // namespace

CreditsDisplay::CreditsDisplay(IEntity* owner) : IComponent(ComponentType::CreditsDisplay, owner, "component", true) {
    // The credits are a black column narrower than the view.
    ClearViewToBlack();
    IEntity* credits =
        FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->CreateSpriteObject(CreditsObjectName, CreditsTexture, 0.0f, 0.0f, 0.0f, White, false) : nullptr;
    if (credits == nullptr) {
        return;
    }
    MultiplyScale(*credits, CreditsWidening, CreditsHeightening, 1.0f);
    auto* scroll = new ScrollComponent(credits, ScrollSpeed, 0.0f, 1.0f, 0.0f, ScrollSeconds);
    scroll->SetDelay(ScrollDelay);
    // A refused component has no owner, so it is freed here.
    if (!credits->AddComponent(ComponentType::ScrollComponent, scroll)) {
        delete scroll;
    }
}

bool CreditsDisplay::Initialize() {
    SoundEmitter* music = FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->GetLevelSoundEmitter() : nullptr;
    if (music != nullptr) {
        // Both fields are filled in before Initialize runs, so that it finds the credits music in
        // place.
        music->PlayOnStart = true;
        music->StartingSound = CreditsMusic;
        music->Initialize();
    }
    return true;
}

void CreditsDisplay::Update(float dt) {
    timer += dt;
    if (SkipToMainMenu()) {
        return;
    }
    if (timer > ScreenEnd) {
        // Requested again on every update past the end, until the level changes.
        RequestLevel(MainMenuLevel);
    }
}
