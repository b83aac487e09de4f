/*
 * Ties a delegate's registration to its own lifetime, finding the rigid body anew through the
 * owner each time.
 */
#include "gameplay/physics/CollisionDelegate.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "gameplay/physics/RigidBody.hpp"

namespace {

RigidBody* BodyOf(const IEntity* owner) {
    return owner != nullptr ? static_cast<RigidBody*>(owner->GetComponent(ComponentType::RigidBody)) : nullptr;
}

}  // namespace

CollisionDelegate::~CollisionDelegate() {
    // A destroyed owner gives a null body here, so there is nothing to leave.
    if (RigidBody* body = BodyOf(LiveOwner())) {
        body->RemoveCollisionDelegate(this);
    }
}

void CollisionDelegate::OnCollision(IEntity*) {}

void CollisionDelegate::Register() {
    if (RigidBody* body = BodyOf(LiveOwner())) {
        body->AddCollisionDelegate(this);
    }
}
