/*
 * Runs a door as a small state machine on its owner's switch and its height above the start.
 * OnCollision toggles the switch and sets opened; Update then raises the door, toggles the switch
 * back at the top and sinks it. Only landing clears opened, so touches in between do nothing.
 */
#include "gameplay/components/mechanisms/DoorComponent.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"
#include "gameplay/physics/RigidBody.hpp"

DoorComponent::DoorComponent(IEntity* owner)
    : IComponent(ComponentType::DoorComponent, owner, "component", true), CollisionDelegate(owner), startPosition(owner->GetTransform()->Translation) {}

bool DoorComponent::Initialize() {
    switchComponent = static_cast<SwitchComponent*>(GetOwner()->GetComponent(ComponentType::SwitchComponent));
    rigidBody = static_cast<RigidBody*>(GetOwner()->GetComponent(ComponentType::RigidBody));
    Register();
    return switchComponent != nullptr && rigidBody != nullptr;
}

void DoorComponent::Update(float dt) {
    if (switchComponent == nullptr || rigidBody == nullptr) {
        return;
    }
    // The door moves by the explicit steps below, so no motion may build up in the body.
    rigidBody->Acceleration = {};
    rigidBody->Velocity = {};
    const float height = GetOwner()->GetTransform()->Translation.y - startPosition.y;
    if (switchComponent->IsOn()) {
        // A step can overshoot, hence the exact placing: with dt 0.5 the height runs 0, 2, 4, 6,
        // 8, and the next update sets 7.5.
        if (height >= RiseHeight) {
            PlaceAt(startPosition.y + RiseHeight);
            switchComponent->Toggle();
        } else {
            Raise(RiseSpeed * dt);
        }
    } else if (height <= 0.0f) {
        PlaceAt(startPosition.y);
        opened = false;
    } else {
        Raise(-SinkSpeed * dt);
    }
}

void DoorComponent::OnCollision(IEntity*) {
    if (opened || locked || switchComponent == nullptr) {
        return;
    }
    switchComponent->Toggle();
    opened = true;
}

void DoorComponent::Raise(float distance) {
    // Transform and body must move by the same amount, or the door and its collision shape drift
    // apart.
    GetOwner()->GetTransform()->Translation.y += distance;
    rigidBody->Position.y += distance;
}

void DoorComponent::PlaceAt(float y) {
    GetOwner()->GetTransform()->Translation.y = y;
    rigidBody->Position.y = y;
}
