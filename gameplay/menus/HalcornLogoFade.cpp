/*
 * Plays three pictures in turn on one object, changing sprite state and scale as a timer passes
 * set marks. A chain of five fades, queued once on the owner's actions, changes the alpha in
 * colour, and Update copies that colour into the sprite. The timer and the fades run separately,
 * so the marks must fall where the alpha is zero.
 */
#include "gameplay/menus/HalcornLogoFade.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/menus/MenuSupport.hpp"
#include "gameplay/menus/ScreenEntity.hpp"
#include "gameplay/menus/ScreenSkip.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

namespace {

constexpr Vec3 SchoolLogoScale{48.0f, 12.0f, 1.0f};
constexpr Vec3 TeamLogoScale{36.0f, 30.0f, 1.0f};
constexpr Vec3 WarningScale{48.0f, 24.0f, 1.0f};

constexpr const char* TeamLogoState = "TeamLogo";
constexpr const char* WarningState = "Warning";

struct ScreenPicture {
    const char* path;
    const char* state;
};

// The first is shown from the start.
constexpr ScreenPicture Pictures[] = {
    {"Assets\\Textures\\HalcornLogo.png", "idle"},
    {"Assets\\Textures\\ThistleLogoWhite.png", TeamLogoState},
    {"Assets\\Textures\\WarningWarning.png", WarningState},
};

// The fades start when the school logo has shown this long; each takes FadeSeconds.
constexpr float FadeStart = 2.0f;
constexpr float FadeSeconds = 2.0f;
constexpr int LinearEase = 0;
// Alpha at the end of each fade: out, in, out, in, out.
constexpr float FadeEnds[] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f};

// The fades start at 2 s and take 2 s each, so alpha reaches 0 at 4 s, 1 at 6 s, 0 at 8 s, 1 at 10
// s and 0 at 12 s. Both picture changes and the end of the screen therefore fall on black.
constexpr float TeamLogoStart = 4.0f;
constexpr float WarningStart = 8.0f;
constexpr float ScreenEnd = 12.0f;

}  // namespace

HalcornLogoFade::HalcornLogoFade(IEntity* owner) : IComponent(ComponentType::HalcornLogoFade, owner, "component", true) {
    IEntity* object = CreateScreenEntity(SchoolLogoScale);
    screen = EntityRef(object);
    if (object != nullptr && object->sprite != nullptr) {
        for (const ScreenPicture& picture : Pictures) {
            // The address comparison is true for the first element alone, which picks the starting
            // picture.
            object->sprite->AddSpriteFromFile(picture.path, 0, 0, 1, 1.0f, picture.state, &picture == &Pictures[0]);
        }
    }
    ClearViewToBlack();
}

void HalcornLogoFade::Update(float dt) {
    if (SkipToMainMenu()) {
        return;
    }
    timer += dt;
    if (timer > FadeStart && !fadeStarted) {
        ActionSequence* fades = Action::GetSequence(GetOwner()->Actions);
        for (const float alpha : FadeEnds) {
            // Each fade is given the address of colour, so this component must stay where it is in
            // memory while they run.
            Action::PointerProperty(fades, &colour, Vec4{255.0f, 255.0f, 255.0f, alpha}, FadeSeconds, LinearEase);
        }
        fadeStarted = true;
    }
    // With the screen object gone the pictures stop, but the timer still runs on to the main menu.
    if (IEntity* object = screen.Get(); object != nullptr && object->sprite != nullptr) {
        if (timer > TeamLogoStart && !logoShown) {
            object->sprite->ChangeSprite(TeamLogoState);
            object->GetTransform()->Scale = TeamLogoScale;
            logoShown = true;
        }
        if (timer > WarningStart && !warningShown) {
            object->sprite->ChangeSprite(WarningState);
            object->GetTransform()->Scale = WarningScale;
            warningShown = true;
        }
        object->sprite->SetColor(colour.x, colour.y, colour.z, colour.w);
    }
    if (timer > ScreenEnd) {
        RequestLevel(MainMenuLevel);
    }
}
