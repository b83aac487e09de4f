#pragma once

#include <cstdint>

// Component type ids: a component's slot in its owner's component table, and for the pooled
// types (Transform, SpriteRenderer, ParticleEmitter) also the number of their pool. Ids without
// a class have no component; two ids are shared by several classes.
namespace ComponentType {

enum Id : int32_t {
    Transform = 0,
    SpriteRenderer = 1,
    Camera = 2,
    ParticleEmitter = 3,
    ParallaxBG = 4,
    DX9_Font = 6,
    FlashAnimator = 7,
    SoundEmitter = 8,
    RigidBody = 9,
    AABB = 10,
    Circle = 11,
    TileMapCollision = 12,
    TileMapDetection = 13,
    PlayerController = 14,
    WallController = 14,
    ScrollComponent = 16,
    ActionTest = 17,
    WallComp = 18,
    ChaseComponent = 19,
    DynamicHand = 20,
    WallTarget = 21,
    SwitchComponent = 23,
    PlayerTrigger = 24,
    MovingPlatform = 25,
    DoorComponent = 26,
    CollisionActivate = 26,
    WallTriggerComp = 26,
    ExtendBlock = 28,
    DoorType2Comp = 31,
    MenuButtons = 32,
    MenuController = 33,
    LevelChangeTrigger = 34,
    Door2Trigger = 35,
    ProximityTrigger = 36,
    HowToPlayComponent = 37,
    ConfirmDestroy = 38,
    Checkpoint = 39,
    KillPlayer = 40,
    DestroyOnActivate = 41,
    LaserBeam = 42,
    HeadController = 45,
    WallEffects = 46,
    HalcornLogoFade = 47,
    TeamLogoFade = 48,
    CreditsDisplay = 49,
    MivraComponent = 50,  // script components; they live in the owner's script-component list
    OptionsMenu = 52,
};

// Slots where the level loader places a component away from its type id.
inline constexpr int32_t WallTriggerSlot = 27;       // WallTriggerComp
inline constexpr int32_t SpawnerActivateSlot = 30;   // CollisionActivate of a spawner
inline constexpr int32_t WallControllerSlot = 43;    // WallController

// The size of an object's component table and of the pool registry.
inline constexpr int32_t Count = 53;

// Components of these types live in blocks of the pool of their type id.
inline constexpr bool IsPooled(int32_t typeId) {
    return typeId == Transform || typeId == SpriteRenderer || typeId == ParticleEmitter;
}

}  // namespace ComponentType
