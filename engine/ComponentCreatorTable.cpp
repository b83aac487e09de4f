#include "engine/ComponentCreatorTable.hpp"

#include "engine/FactoryAccess.hpp"
#include "engine/Transform.hpp"
#include "gameplay/components/HowToPlayComponent.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/Circle.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/graphics/DX9_Font.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/sound/SoundEmitter.hpp"

// A ".data" emitter is the factory's copy of the template "Emitter" on its owner: it lives in
// a block of pool 3 and in both emitter lists, so that it is drawn and released like every
// emitter. Its Serialize then adjusts it.
template <>
IComponent* ComponentCreatorType<ParticleEmitter>::Create(IEntity* owner) {
    return FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->CreateParticleEmitter("Emitter", owner) : nullptr;
}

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
    {"ParticleEmitter", &Make<ParticleEmitter>},
    {"CollisionActivate", nullptr},
    {"DestroyOnActivate", nullptr},
    {"DoorComponent", nullptr},
    {"ExtendBlock", nullptr},
    {"HowToPlayComponent", &Make<HowToPlayComponent>},
    {"KillPlayer", nullptr},
    {"MovingPlatform", nullptr},
    {"PlayerTrigger", nullptr},
    {"ProximityTrigger", nullptr},
    {"SwitchComponent", nullptr},
    {"TileMapCollision", &Make<TileMapCollision>},
    {"WallComp", nullptr},
    {"WallTarget", nullptr},
    {"WallTriggerComp", nullptr},
    {"Circle", &Make<Circle>},
    {"AABB", &Make<AABB>},
    {"HeadController", nullptr},
    {"SpriteText", &Make<DX9_Font>},
    {"SoundEmitter", &Make<SoundEmitter>},
}};
