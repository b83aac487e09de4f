#include "gameplay/components/mechanisms/PlayerTrigger.hpp"

#include "engine/objects/IEntity.hpp"
#include "engine/messages/PlayerTriggerMessage.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/Clamp.hpp"

namespace {

// How far the point lies from the object: from the nearest point of its box when it has one, so
// that a player standing on a platform reaches it as well as one standing beside it; else from
// its translation.
float DistanceFrom(const IEntity& object, const Vec3& point) {
    Vec3 nearest = object.GetTransform()->Translation;
    if (const auto* box = static_cast<const AABB*>(object.GetComponent(ComponentType::AABB))) {
        nearest.x = Clamp(point.x, nearest.x - box->HalfWidth, nearest.x + box->HalfWidth);
        nearest.y = Clamp(point.y, nearest.y - box->HalfHeight, nearest.y + box->HalfHeight);
    }
    return PlanarDistance(nearest, point);
}

}  // namespace

void PlayerTriggerListener::OnMessage(const Message* message) {
    const auto& interaction = *static_cast<const PlayerTriggerMessage*>(message);
    if (switchComponent == nullptr) {
        return;
    }
    if (DistanceFrom(*owner, {interaction.x, interaction.y, 0.0f}) < Reach) {
        switchComponent->Toggle();
    }
}
