#include "engine/levels/LevelObject.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/levels/DataFileComponents.hpp"
#include "engine/messages/DebugText.hpp"
#include "engine/data/DynamicElement.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "support/NumberText.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/components/TileMapDetection.hpp"
#include "gameplay/components/mechanisms/DestroyOnActivate.hpp"
#include "gameplay/components/mechanisms/DoorComponent.hpp"
#include "gameplay/components/mechanisms/DoorType2Comp.hpp"
#include "gameplay/components/mechanisms/ExtendBlock.hpp"
#include "gameplay/components/mechanisms/MovingPlatform.hpp"
#include "gameplay/components/mechanisms/PlayerTrigger.hpp"
#include "gameplay/components/mechanisms/ProximityTrigger.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"
#include "gameplay/components/movers/ActionTest.hpp"
#include "gameplay/components/triggers/Checkpoint.hpp"
#include "gameplay/components/triggers/CollisionActivate.hpp"
#include "gameplay/components/triggers/KillPlayer.hpp"
#include "gameplay/components/triggers/LevelChangeTrigger.hpp"
#include "gameplay/components/wall/WallComp.hpp"
#include "gameplay/components/wall/WallController.hpp"
#include "gameplay/components/wall/WallTarget.hpp"
#include "gameplay/components/wall/WallTriggerComp.hpp"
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

// Puts the component into the placed object's slot (PlaceComponent).
template <class T>
T* Place(LevelObject& level, int slot, T* component) {
    return PlaceComponent(level.object, slot, component);
}

// A box collider of the half sizes in slot 10.
AABB* AddBox(LevelObject& level, float halfWidth, float halfHeight) {
    auto* box = new AABB(&level.object);
    box->SetHalfSize(halfWidth, halfHeight);
    return Place(level, ComponentType::AABB, box);
}

// A body on the box in slot 9; null when there is no box or the slot is taken.
RigidBody* AddBody(LevelObject& level, const AABB* box) {
    return box != nullptr ? Place(level, ComponentType::RigidBody, new RigidBody(&level.object, box)) : nullptr;
}

// A body that never moves, on a box of the half sizes.
RigidBody* AddStaticBody(LevelObject& level, float halfWidth, float halfHeight) {
    RigidBody* body = AddBody(level, AddBox(level, halfWidth, halfHeight));
    if (body != nullptr) {
        body->SetStatic();
    }
    return body;
}

// A static body whose contacts are reported and never resolved: a trigger zone.
void AddTriggerZone(LevelObject& level, float halfWidth, float halfHeight) {
    if (RigidBody* body = AddStaticBody(level, halfWidth, halfHeight)) {
        body->Ghost = true;
    }
}

SwitchComponent* AddSwitch(LevelObject& level) { return Place(level, ComponentType::SwitchComponent, new SwitchComponent(&level.object)); }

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
// sound emitter, the controller of the pad the value names and its entry in the wall's grab
// table. The level's camera is given its transform. The
// object itself is hidden: its body parts show the runner.
void AddPlayer(LevelObject& level) {
    constexpr float HalfWidth = 0.2f;
    constexpr float HalfHeight = 1.8f;
    constexpr float Mass = 5.0f;
    IEntity& object = level.object;
    if (RigidBody* body = AddBody(level, AddBox(level, HalfWidth, HalfHeight))) {
        body->Set(Mass);
        body->Restitution = 0.0f;
    }
    AddTileMapCollision(level);
    Place(level, ComponentType::SoundEmitter, new SoundEmitter(&object));
    auto* player = new PlayerController(&object, TextToInt(level.Text("PlayerController").c_str()));
    // A player of a pad that has not joined yet.
    player->enabled = !level.Has("Inactive");
    Place(level, ComponentType::PlayerController, player);
    Place(level, ComponentType::WallTarget, new WallTarget(&object));
    level.factory.AddPlayerTransform(object.GetTransform());
    object.Hide();
}

void MultiplyEach(Vec3& scale, float factor) {
    scale.x *= factor;
    scale.y *= factor;
    scale.z *= factor;
}

void MultiplyScale(LevelObject& level) { MultiplyEach(level.object.GetTransform()->Scale, TextToFloat(level.Text("Scale").c_str())); }

// The detachable head: the hop sprite beside the placed one, a ghost box of half its size with
// a body of mass 5, tile collision and the head's controller for the pad the value names; then
// it is drawn twice as large.
void AddPlayerHead(LevelObject& level) {
    constexpr float Mass = 5.0f;
    IEntity& object = level.object;
    if (auto* renderer = static_cast<SpriteRenderer*>(object.GetComponent(ComponentType::SpriteRenderer))) {
        renderer->AddSprite(FactoryAccess::Instance->GetSprite("Head_Hop.png"));
    }
    Vec3& scale = object.GetTransform()->Scale;
    if (RigidBody* body = AddBody(level, AddBox(level, scale.x / 2.0f, scale.y / 2.0f))) {
        body->Set(Mass);
        body->Ghost = true;
        body->Restitution = 0.0f;
    }
    AddTileMapCollision(level);
    Place(level, ComponentType::HeadController, new HeadController(&object, TextToInt(level.Text("PlayerHead").c_str())));
    MultiplyEach(scale, 2.0f);
}

void AddActionTest(LevelObject& level) { Place(level, ComponentType::ActionTest, new ActionTest(&level.object)); }

// The chasing wall, which the factory remembers, with its pilot mode and the emitter of its
// claws' sounds.
void AddWall(LevelObject& level) {
    if (WallComp* wall = Place(level, ComponentType::WallComp, new WallComp(&level.object))) {
        level.factory.SetWall(wall);
    }
    Place(level, ComponentType::WallControllerSlot, new WallController(&level.object, 0));
    Place(level, ComponentType::SoundEmitter, new SoundEmitter(&level.object));
}

// A platform that its switch drives: by default it moves right at 4 units/s; pacers go over
// twice "MoveRange" units. A player interacting near it flips its switch.
void AddPlatform(LevelObject& level) {
    if (RigidBody* body = AddBody(level, AddBox(level, 1.0f, 1.0f))) {
        body->UsesGravity = false;
    }
    auto* platform = new MovingPlatform(&level.object, MovingPlatform::MoveRight, 6.0f, 4.0f);
    if (level.Has("PaceVertical")) {
        platform->SetMode(MovingPlatform::PaceVertical);
    }
    if (level.Has("PaceHorizontal")) {
        platform->SetMode(MovingPlatform::PaceHorizontal);
    }
    platform->startAtTop = level.Has("StartAtTop");
    platform = Place(level, ComponentType::MovingPlatform, platform);
    AddSwitch(level);
    Place(level, ComponentType::PlayerTrigger, new PlayerTrigger(&level.object));
    AddTileMapCollision(level);
    if (platform != nullptr && level.Has("MoveRange")) {
        platform->SetRange(static_cast<float>(TextToInt(level.Text("MoveRange").c_str()) * 2));
    }
}

// Doors are 4 x 10 units, standing 4 units lower than placed.
void ShapeDoor(LevelObject& level) {
    Transform& transform = *level.object.GetTransform();
    transform.Scale.x = 2.0f;
    transform.Scale.y = 5.0f;
    transform.Translation.y -= 4.0f;
    AddStaticBody(level, 2.0f, 5.0f);
}

// A door that rises when touched; claws may seize it. Only the text "True" locks it.
void AddDoor(LevelObject& level) {
    FactoryAccess::Instance->AddGrabTarget(&level.object);
    ShapeDoor(level);
    auto* door = Place(level, ComponentType::DoorComponent, new DoorComponent(&level.object));
    AddSwitch(level);
    if (door != nullptr && level.Text("Locked") == "True") {
        door->locked = true;
    }
}

// A heavy door hangs 5 units above its place until a player reaches its trigger on the right.
void AddHeavyDoor(LevelObject& level) {
    constexpr float HangHeight = 5.0f;
    ShapeDoor(level);
    Place(level, ComponentType::DoorType2Comp, new DoorType2Comp(&level.object, 1));
    AddSwitch(level);
    if (RigidBody* body = level.object.rigidBody) {
        body->Position.y += HangHeight;
    }
    level.object.GetTransform()->Translation.y += HangHeight;
}

// The hidden zone that starts the wall: 4 x 20 units.
void AddWallTrigger(LevelObject& level) {
    AddTriggerZone(level, 2.0f, 10.0f);
    level.object.SetName("Iamwalltrigger");
    Place(level, ComponentType::WallTriggerSlot, new WallTriggerComp(&level.object));
    level.object.Hide();
}

// A spawner: a solid block that a touch or an arriving line switches on, and that then grows
// lines of ground tiles in the directions its properties name.
void AddSpawner(LevelObject& level) {
    static constexpr const char* Directions[] = {"SpawnUp", "SpawnDown", "SpawnLeft", "SpawnRight"};
    IEntity& object = level.object;
    AddStaticBody(level, 1.0f, 1.0f);
    AddSwitch(level);
    Place(level, ComponentType::SpawnerActivateSlot, new CollisionActivate(&object));
    Place(level, ComponentType::ProximityTrigger, new ProximityTrigger(&object));
    auto* spawner = Place(level, ComponentType::ExtendBlock, new ExtendBlock(&object));
    Place(level, ComponentType::TileMapDetection, new TileMapDetection(&object, &level.factory.GetLevelGrid(), &level.factory.GetObjects()));
    for (int direction = 0; direction < static_cast<int>(std::size(Directions)); ++direction) {
        if (spawner != nullptr && level.Has(Directions[direction])) {
            spawner->EnableDirection(direction);
        }
    }
}

void AddLevelChangeTrigger(LevelObject& level) {
    AddTriggerZone(level, 1.0f, 1.0f);
    Place(level, ComponentType::LevelChangeTrigger, new LevelChangeTrigger(&level.object, level.Text("OnCollideGoToLevel")));
}

void AddCheckpoint(LevelObject& level) {
    AddTriggerZone(level, 1.0f, 1.0f);
    Place(level, ComponentType::Checkpoint, new Checkpoint(&level.object, level.Text("Checkpoint")));
}

void AddKillZone(LevelObject& level) {
    AddStaticBody(level, 1.0f, 1.0f);
    Place(level, ComponentType::KillPlayer, new KillPlayer(&level.object));
}

// An object the destroy message removes; one without a collider of its own becomes a solid block.
void AddDestroyOnActivate(LevelObject& level) {
    IEntity& object = level.object;
    if (object.GetComponent(ComponentType::AABB) == nullptr && object.GetComponent(ComponentType::RigidBody) == nullptr) {
        AddStaticBody(level, 1.0f, 1.0f);
    }
    Place(level, ComponentType::DestroyOnActivate, new DestroyOnActivate(&object));
}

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
// enough) and what it does.
struct PropertyRow {
    std::array<const char*, 4> names;
    void (*apply)(LevelObject& level);
};

const PropertyRow PropertyTable[] = {
    {{"RigidBody"}, &AddRigidBody},
    {{"TileMapCollision"}, &AddTileMapCollision},
    {{"Scale"}, &MultiplyScale},
    {{"PlayerHead"}, &AddPlayerHead},
    {{"PlayerController"}, &AddPlayer},
    {{"MainCamera"}, &AddMainCamera},
    {{"ActionTest"}, &AddActionTest},
    {{"Wall"}, &AddWall},
    {{"PlatformController"}, &AddPlatform},
    {{"Door"}, &AddDoor},
    {{"HeavyDoor"}, &AddHeavyDoor},
    {{"OnCollideTurnOnWall"}, &AddWallTrigger},
    {{"SpawnUp", "SpawnDown", "SpawnLeft", "SpawnRight"}, &AddSpawner},
    {{"MenuController"}, &AddMenuController},
    {{"MenuButton"}, &AddMenuButton},
    {{"OnCollideGoToLevel"}, &AddLevelChangeTrigger},
    {{"Checkpoint"}, &AddCheckpoint},
    {{"HalcornLogoFade"}, &AddScreen<HalcornLogoFade>},
    {{"TeamLogoFade"}, &AddScreen<TeamLogoFade>},
    {{"CreditsDisplay"}, &AddScreen<CreditsDisplay>},
    {{"MainMenuBackground"}, &ShowMainMenuBackground},
    {{"KillPlayer"}, &AddKillZone},
    {{"SoundEmitter"}, &StartLevelMusic},
    {{"DestroyOnActivate"}, &AddDestroyOnActivate},
    {{"Background"}, &AddParallaxBackground},
    {{"DataFile"}, &AddComponentsFromDataFile},
};

// Whether the placed object has any of the row's names.
bool HasAny(const LevelObject& level, const PropertyRow& row) {
    return std::any_of(row.names.begin(), row.names.end(), [&level](const char* name) { return name != nullptr && level.Has(name); });
}

}  // namespace

bool LevelObject::Has(const char* property) const {
    DynamicElement* value = nullptr;
    return properties != nullptr && properties->GetChild(property, value);
}

std::string LevelObject::Text(const char* property) const {
    DynamicElement* value = nullptr;
    std::string text;
    if (properties != nullptr && properties->GetChild(property, value) && !value->GetString(text)) {
        factory.NoteLevelMistake("object \"" + object.Name + "\": its property \"" + property + "\" is " + value->ValueText() +
                                 ", where the game reads text; it is taken as empty text.");
    }
    return text;
}

void LevelObject::ApplyProperties() {
    for (const PropertyRow& row : PropertyTable) {
        if (HasAny(*this, row)) {
            row.apply(*this);
        }
    }
}

void LevelObject::Note(const std::string& text) const { WriteDebugNote("Level object \"" + object.Name + "\": " + text); }
