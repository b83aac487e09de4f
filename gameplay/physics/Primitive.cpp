#include "gameplay/physics/Primitive.hpp"

#include "engine/objects/IEntity.hpp"
#include "gameplay/physics/PhysicsManager.hpp"

Primitive::~Primitive() {
    if (PhysicsManager::Instance != nullptr) {
        PhysicsManager::Instance->RemovePrimitive(this);
    }
}

bool Primitive::Initialize() {
    IEntity* owner = GetOwner();
    owner->primitive = this;
    transform = owner->GetTransform();
    if (PhysicsManager::Instance != nullptr) {
        PhysicsManager::Instance->AddPrimitive(this);
    }
    return true;
}
