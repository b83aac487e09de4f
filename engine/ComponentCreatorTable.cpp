#include "engine/ComponentCreatorTable.hpp"

#include "engine/Transform.hpp"

namespace {

template <class T>
std::unique_ptr<ComponentCreator> Make(const char* name) {
    return std::make_unique<ComponentCreatorType<T>>(name);
}

}  // namespace

const std::array<ComponentCreatorRow, 23> ComponentCreatorRows{{
    {"ActionTest", nullptr},
    {"Transform", &Make<Transform>},
    {"ChaseComponent", nullptr},
    {"ParticleEmitter", nullptr},
    {"CollisionActivate", nullptr},
    {"DestroyOnActivate", nullptr},
    {"DoorComponent", nullptr},
    {"ExtendBlock", nullptr},
    {"HowToPlayComponent", nullptr},
    {"KillPlayer", nullptr},
    {"MovingPlatform", nullptr},
    {"PlayerTrigger", nullptr},
    {"ProximityTrigger", nullptr},
    {"SwitchComponent", nullptr},
    {"TileMapCollision", nullptr},
    {"WallComp", nullptr},
    {"WallTarget", nullptr},
    {"WallTriggerComp", nullptr},
    {"Circle", nullptr},
    {"AABB", nullptr},
    {"HeadController", nullptr},
    {"SpriteText", nullptr},
    {"SoundEmitter", nullptr},
}};
