/*
 * Lets a growing line of blocks start the next spawner. The listener compares each announced block
 * position with its owner's, and within Reach it turns the owner's switch on and reports back
 * through the message's reached pointer, which ends the sender's line.
 */
#include "gameplay/components/mechanisms/ProximityTrigger.hpp"

#include "engine/objects/IEntity.hpp"
#include "gameplay/components/mechanisms/ProximityTriggerMessage.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"

void ProximityTriggerListener::OnMessage(const Message* message) {
    const auto& arrival = *static_cast<const ProximityTriggerMessage*>(message);
    // A spawner already switched on leaves reached untouched, so it neither answers its own line
    // nor stops another's.
    if (switchComponent == nullptr || switchComponent->IsOn()) {
        return;
    }
    const Vec3& position = owner->GetTransform()->Translation;
    const float dx = position.x - arrival.x;
    const float dy = position.y - arrival.y;
    // How far the block still is from the object, along the way the line grows.
    float ahead = 0.0f;
    switch (arrival.direction) {
    case ProximityTriggerMessage::Up: ahead = -dy; break;
    case ProximityTriggerMessage::Down: ahead = dy; break;
    case ProximityTriggerMessage::Left: ahead = dx; break;
    case ProximityTriggerMessage::Right: ahead = -dx; break;
    default: return;
    }
    if (ahead < Reach && PlanarDistance(position, {arrival.x, arrival.y, 0.0f}) < Reach) {
        switchComponent->TurnOn();
        *arrival.reached = true;
    }
}
