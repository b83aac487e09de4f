/*
 * Defines the table that turns a component name from a ".data" file into a creator for the
 * matching class. Each row pairs a name with an instance of the Make template, and calling it
 * gives a creator that carries the name and makes its class through Create. Most classes use the
 * general Create, a plain new with the owner; Transform and ParticleEmitter have specialised ones,
 * since their components live in pool blocks.
 */
#include "engine/factory/ComponentCreatorTable.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/HowToPlayComponent.hpp"
#include "gameplay/components/mechanisms/DestroyOnActivate.hpp"
#include "gameplay/components/mechanisms/DoorComponent.hpp"
#include "gameplay/components/mechanisms/ExtendBlock.hpp"
#include "gameplay/components/mechanisms/MovingPlatform.hpp"
#include "gameplay/components/mechanisms/PlayerTrigger.hpp"
#include "gameplay/components/mechanisms/ProximityTrigger.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"
#include "gameplay/components/movers/ActionTest.hpp"
#include "gameplay/components/movers/ChaseComponent.hpp"
#include "gameplay/components/triggers/CollisionActivate.hpp"
#include "gameplay/components/triggers/KillPlayer.hpp"
#include "gameplay/components/wall/WallComp.hpp"
#include "gameplay/components/wall/WallTarget.hpp"
#include "gameplay/components/wall/WallTriggerComp.hpp"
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
    // The owner overload makes the emitter follow the owner instead of standing at a fixed
    // position. Without a front end there is no factory to copy from, so the result is null and
    // callers must expect that.
    return FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->CreateParticleEmitter("Emitter", owner) : nullptr;
}

namespace {

// Every instance has the same signature whatever T is, which lets one function pointer type in the
// row serve all classes.
template <class T>
std::unique_ptr<ComponentCreator> Make(const char* name) {
    return std::make_unique<ComponentCreatorType<T>>(name);
}

}  // namespace

// The size is repeated in the header and must change with the rows: one row too many does not
// compile, while a missing one leaves a last row with null name and null make. The ParticleEmitter
// specialisation has to stay above this table, because naming its Make here instantiates the
// creator. "SpriteText" is the one name that differs from its class, DX9_Font.
const std::array<ComponentCreatorRow, 23> ComponentCreatorRows{{
    {"ActionTest", &Make<ActionTest>},
    {"Transform", &Make<Transform>},
    {"ChaseComponent", &Make<ChaseComponent>},
    {"ParticleEmitter", &Make<ParticleEmitter>},
    {"CollisionActivate", &Make<CollisionActivate>},
    {"DestroyOnActivate", &Make<DestroyOnActivate>},
    {"DoorComponent", &Make<DoorComponent>},
    {"ExtendBlock", &Make<ExtendBlock>},
    {"HowToPlayComponent", &Make<HowToPlayComponent>},
    {"KillPlayer", &Make<KillPlayer>},
    {"MovingPlatform", &Make<MovingPlatform>},
    {"PlayerTrigger", &Make<PlayerTrigger>},
    {"ProximityTrigger", &Make<ProximityTrigger>},
    {"SwitchComponent", &Make<SwitchComponent>},
    {"TileMapCollision", &Make<TileMapCollision>},
    {"WallComp", &Make<WallComp>},
    {"WallTarget", &Make<WallTarget>},
    {"WallTriggerComp", &Make<WallTriggerComp>},
    {"Circle", &Make<Circle>},
    {"AABB", &Make<AABB>},
    {"HeadController", &Make<HeadController>},
    {"SpriteText", &Make<DX9_Font>},
    {"SoundEmitter", &Make<SoundEmitter>},
}};
