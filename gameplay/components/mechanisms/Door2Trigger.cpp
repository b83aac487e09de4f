/*
 * Latches a flag when an object with a PlayerController touches the owner; nothing here clears it,
 * so DoorType2Comp can poll it in any later update.
 */
#include "gameplay/components/mechanisms/Door2Trigger.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"

Door2Trigger::Door2Trigger(IEntity* owner) : IComponent(ComponentType::Door2Trigger, owner, "component", true), CollisionDelegate(owner) {}

bool Door2Trigger::Initialize() {
    Register();
    return true;
}

void Door2Trigger::OnCollision(IEntity* other) {
    if (other->GetComponent(ComponentType::PlayerController) != nullptr) {
        triggered = true;
    }
}
