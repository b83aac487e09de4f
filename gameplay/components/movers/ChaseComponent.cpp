/*
 * Moves an object toward its target in the plane, through the rigid body's velocity when it has
 * one and directly otherwise; z stays as it is.
 */
#include "gameplay/components/movers/ChaseComponent.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/physics/RigidBody.hpp"

ChaseComponent::ChaseComponent(IEntity* owner) : IComponent(ComponentType::ChaseComponent, owner, "component", true) {}

void ChaseComponent::Update(float dt) {
    const IEntity* chased = target.Get();
    if (chased == nullptr) {
        return;
    }
    Vec3& position = GetOwner()->GetTransform()->Translation;
    const Vec3& goal = chased->GetTransform()->Translation;
    const Vec2 gap{goal.x - position.x, goal.y - position.y};
    if (auto* body = static_cast<RigidBody*>(GetOwner()->GetComponent(ComponentType::RigidBody))) {
        // The velocity shrinks with the gap: at speed 2.5 a gap of 4 gives 10, a gap of 1 gives
        // 2.5.
        body->Velocity = speed * gap;
    } else {
        position.x += gap.x * dt;
        position.y += gap.y * dt;
    }
}
