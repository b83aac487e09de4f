/*
 * Keeps the physics system's collider list in step with a collider's life: Initialize binds it to
 * its owner and lists it, Release or destruction takes it out.
 */
#include "gameplay/physics/Primitive.hpp"

#include "engine/objects/IEntity.hpp"
#include "gameplay/physics/PhysicsManager.hpp"

#include <algorithm>

Primitive::~Primitive() { Primitive::Release(); }

void Primitive::Release() {
    if (PhysicsManager::Instance != nullptr) {
        // A collider that was never listed removes nothing, yet the call still counts as a list
        // change.
        PhysicsManager::Instance->RemovePrimitive(this);
    }
}

bool Primitive::Initialize() {
    IEntity* owner = GetOwner();
    owner->primitive = this;
    transform = owner->GetTransform();
    // A collider initialised again stays listed once.
    if (PhysicsManager::Instance != nullptr && std::ranges::find(PhysicsManager::Instance->GetPrimitives(), this) == PhysicsManager::Instance->GetPrimitives().end()) {
        PhysicsManager::Instance->AddPrimitive(this);
    }
    return true;
}
