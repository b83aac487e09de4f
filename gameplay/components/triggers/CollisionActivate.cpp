/*
 * Turns a switch on at a contact, using the pointer that Initialize looked up.
 */
#include "gameplay/components/triggers/CollisionActivate.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"

CollisionActivate::CollisionActivate(IEntity* owner)
    : IComponent(ComponentType::CollisionActivate, owner, "component", true), CollisionDelegate(owner) {}

bool CollisionActivate::Initialize() {
    switchComponent = static_cast<SwitchComponent*>(GetOwner()->GetComponent(ComponentType::SwitchComponent));
    // Registration happens even without a switch, so contacts can still arrive after Initialize
    // returned false; OnCollision therefore tests the pointer.
    Register();
    return switchComponent != nullptr;
}

void CollisionActivate::OnCollision(IEntity*) {
    if (switchComponent != nullptr) {
        switchComponent->TurnOn();
    }
}
