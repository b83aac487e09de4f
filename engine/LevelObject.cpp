#include "engine/LevelObject.hpp"

#include "engine/ComponentType.hpp"
#include "engine/DataFileComponents.hpp"
#include "engine/DebugText.hpp"
#include "engine/DynamicElement.hpp"
#include "engine/FactoryManager.hpp"
#include "engine/GameState.hpp"
#include "engine/IEntity.hpp"
#include "support/NumberText.hpp"
#include "engine/Transform.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/menus/CreditsDisplay.hpp"
#include "gameplay/menus/HalcornLogoFade.hpp"
#include "gameplay/menus/MenuButtons.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/TeamLogoFade.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/ParallaxBG.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/graphics/Window.hpp"
#include "presentation/sound/SoundEmitter.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr uint32_t LevelCameraClearColour = 0xFFADD8E6;

constexpr const char* MainMenuBackgroundTexture = "MainMenuBackground.png";
constexpr const char* MainMenuBackgroundState = "mainmenubg";
// A menu's cursor shows this sprite in this state, a little larger than placed.
constexpr int32_t MenuCursorSpriteId = 16;
constexpr const char* MenuCursorState = "cursor";
constexpr float MenuCursorScale = 1.2f;
constexpr float MenuButtonScale = 5.0f;

// The background is stretched to the menu's picture: wider first, then larger as a whole.
constexpr float MainMenuBackgroundWidening = 2.06f;
constexpr float MainMenuBackgroundScale = 13.0f;

// Puts the component into its slot; a component the object refuses is deleted.
void Place(LevelObject& level, int slot, IComponent* component) {
    if (!level.object.AddComponent(slot, component)) {
        DestroyComponent(component);
    }
}

// A body built on a 1 x 1 box. The box only lends its shape to the body's own copy: the object
// gets no collider component, so the box is not kept.
void AddRigidBody(LevelObject& level) {
    AABB box(&level.object);
    box.SetHalfSize(1.0f, 1.0f);
    Place(level, ComponentType::RigidBody, new RigidBody(&level.object, &box));
}

void AddTileMapCollision(LevelObject& level) {
    Place(level, ComponentType::TileMapCollision, new TileMapCollision(&level.object, &level.factory.GetLevelGrid()));
}

// The runner: a tall thin box with a body of mass 5 that does not bounce, tile collision, a
// sound emitter and the controller of the pad the value names. The level's camera is given its transform. The
// object itself is hidden: its body parts show the runner.
void AddPlayer(LevelObject& level) {
    constexpr float HalfWidth = 0.2f;
    constexpr float HalfHeight = 1.8f;
    constexpr float Mass = 5.0f;
    IEntity& object = level.object;
    auto* box = new AABB(&object);
    box->SetHalfSize(HalfWidth, HalfHeight);
    auto* body = new RigidBody(&object, box);
    body->Set(Mass);
    body->Restitution = 0.0f;
    Place(level, ComponentType::AABB, box);
    Place(level, ComponentType::RigidBody, body);
    AddTileMapCollision(level);
    Place(level, ComponentType::SoundEmitter, new SoundEmitter(&object));
    auto* player = new PlayerController(&object, TextToInt(level.Text("PlayerController").c_str()));
    // A player of a pad that has not joined yet.
    player->enabled = !level.Has("Inactive");
    Place(level, ComponentType::PlayerController, player);
    level.factory.AddPlayerTransform(object.GetTransform());
    object.Hide();
}

void MultiplyEach(Vec3& scale, float factor) {
    scale.x *= factor;
    scale.y *= factor;
    scale.z *= factor;
}

void MultiplyScale(LevelObject& level) { MultiplyEach(level.object.GetTransform()->Scale, TextToFloat(level.Text("Scale").c_str())); }

// The level's camera, shown by the graphics system in place of its default camera.
void AddMainCamera(LevelObject& level) {
    auto* camera = new Camera(&level.object);
    GraphicsManager* graphics = level.factory.GetGraphics();
    if (graphics != nullptr) {
        // The screen's size when fullscreen, the window's otherwise.
        Window& window = graphics->GetWindow();
        camera->SetDimensions(static_cast<float>(window.GetWidth()), static_cast<float>(window.GetHeight()));
    }
    camera->SetClearColor(LevelCameraClearColour);
    if (!level.object.AddComponent(ComponentType::Camera, camera)) {
        delete camera;
        return;
    }
    if (graphics != nullptr) {
        graphics->SetMainCamera(camera);
    }
    level.factory.SetLevelCamera(camera);
    if (level.Has("CameraIsOnWall")) {
        camera->SetFollowPlayers();
    }
}

void ShowMainMenuBackground(LevelObject& level) {
    // An object without a renderer ("nosprite") only takes the scale.
    if (auto* renderer = static_cast<SpriteRenderer*>(level.object.GetComponent(ComponentType::SpriteRenderer))) {
        AssetRegistry& registry = level.factory.GetAssetRegistry();
        renderer->AddSprite(registry.GetSprite(registry.GetSpriteId(MainMenuBackgroundTexture)));
        renderer->ChangeSprite(MainMenuBackgroundState);
    }
    Vec3& scale = level.object.GetTransform()->Scale;
    scale.x *= MainMenuBackgroundWidening;
    MultiplyEach(scale, MainMenuBackgroundScale);
}

void AddMenuController(LevelObject& level) {
    Place(level, ComponentType::MenuController, new MenuController(&level.object));
    // An object without a renderer ("nosprite") has no cursor to show.
    if (auto* renderer = static_cast<SpriteRenderer*>(level.object.GetComponent(ComponentType::SpriteRenderer))) {
        renderer->AddSprite(level.factory.GetAssetRegistry().GetSprite(MenuCursorSpriteId));
        renderer->ChangeSprite(MenuCursorState);
    }
    MultiplyEach(level.object.GetTransform()->Scale, MenuCursorScale);
}

// The value is the button's action.
void AddMenuButton(LevelObject& level) {
    Place(level, ComponentType::MenuButtons, new MenuButtons(&level.object, level.Text("MenuButton")));
    MultiplyEach(level.object.GetTransform()->Scale, MenuButtonScale);
}

// A screen component, in the slot of its type; the screens have nothing to configure.
template <class Screen>
void AddScreen(LevelObject& level) {
    auto* screen = new Screen(&level.object);
    Place(level, screen->GetTypeId(), screen);
}

// The scrolling backdrop, which only gameplay levels show.
void AddParallaxBackground(LevelObject& level) {
    if (GameState != GameplayState) {
        return;
    }
    Place(level, ComponentType::ParallaxBG, new ParallaxBG(&level.object));
}

void AddComponentsFromDataFile(LevelObject& level) { AddDataFileComponents(level, level.Text("DataFile")); }

// The music a level asks for by the value of "StartingMusic", and the value of the music's
// "Music" parameter that it starts with, when it sets one.
struct LevelMusic {
    const char* value;
    const char* startingSound;
    std::optional<float> musicParameter;
};

const LevelMusic LevelMusicTable[] = {
    {"TitleScreenMusic", "Music/TitleScreenMusic", std::nullopt},
    {"Level1Music", "Music/LevelOneMusic", 1.0f},
};

// Starts the level's music on the factory's level emitter; any other value does nothing.
void StartLevelMusic(LevelObject& level) {
    SoundEmitter* emitter = level.factory.GetLevelSoundEmitter();
    const std::string value = level.Text("StartingMusic");
    for (const LevelMusic& music : LevelMusicTable) {
        if (value == music.value) {
            emitter->PlayOnStart = true;
            emitter->StartingSound = music.startingSound;
            emitter->Initialize();
            if (music.musicParameter) {
                emitter->SetParameter("Music", *music.musicParameter);
            }
        }
    }
}

// One row of the property table: the property names that apply it (any one present is
// enough) and what it does. A row without an action names components that are not part of the
// game; it is recognised and skipped.
struct PropertyRow {
    std::array<const char*, 4> names;
    void (*apply)(LevelObject& level);
};

const PropertyRow PropertyTable[] = {
    {{"RigidBody"}, &AddRigidBody},
    {{"TileMapCollision"}, &AddTileMapCollision},
    {{"Scale"}, &MultiplyScale},
    {{"PlayerHead"}, nullptr},
    {{"PlayerController"}, &AddPlayer},
    {{"MainCamera"}, &AddMainCamera},
    {{"ActionTest"}, nullptr},
    {{"Wall"}, nullptr},
    {{"PlatformController"}, nullptr},
    {{"Door"}, nullptr},
    {{"HeavyDoor"}, nullptr},
    {{"OnCollideTurnOnWall"}, nullptr},
    {{"SpawnUp", "SpawnDown", "SpawnLeft", "SpawnRight"}, nullptr},
    {{"MenuController"}, &AddMenuController},
    {{"MenuButton"}, &AddMenuButton},
    {{"OnCollideGoToLevel"}, nullptr},
    {{"Checkpoint"}, nullptr},
    {{"HalcornLogoFade"}, &AddScreen<HalcornLogoFade>},
    {{"TeamLogoFade"}, &AddScreen<TeamLogoFade>},
    {{"CreditsDisplay"}, &AddScreen<CreditsDisplay>},
    {{"MainMenuBackground"}, &ShowMainMenuBackground},
    {{"KillPlayer"}, nullptr},
    {{"SoundEmitter"}, &StartLevelMusic},
    {{"DestroyOnActivate"}, nullptr},
    {{"Background"}, &AddParallaxBackground},
    {{"DataFile"}, &AddComponentsFromDataFile},
};

// The first of the row's names that the placed object has, or null.
const char* PresentName(const LevelObject& level, const PropertyRow& row) {
    const auto found =
        std::find_if(row.names.begin(), row.names.end(), [&level](const char* name) { return name != nullptr && level.Has(name); });
    return found != row.names.end() ? *found : nullptr;
}

}  // namespace

bool LevelObject::Has(const char* property) const {
    DynamicElement* value = nullptr;
    return properties != nullptr && properties->GetChild(property, value);
}

std::string LevelObject::Text(const char* property) const {
    DynamicElement* value = nullptr;
    std::string text;
    if (properties != nullptr && properties->GetChild(property, value)) {
        value->GetString(text);
    }
    return text;
}

void LevelObject::ApplyProperties() {
    for (const PropertyRow& row : PropertyTable) {
        const char* present = PresentName(*this, row);
        if (present == nullptr) {
            continue;
        }
        if (row.apply != nullptr) {
            row.apply(*this);
        } else {
            Note(std::string("property \"") + present + "\" skipped, its components are not part of the game.");
        }
    }
}

void LevelObject::Note(const std::string& text) const { SendDebugText(("Level object \"" + object.Name + "\": " + text).c_str()); }
