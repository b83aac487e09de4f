#include "gameplay/components/mechanisms/PlayerTrigger.hpp"

#include "engine/objects/IEntity.hpp"
#include "engine/messages/PlayerTriggerMessage.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"

void PlayerTriggerListener::OnMessage(const Message* message) {
    const auto& interaction = *static_cast<const PlayerTriggerMessage*>(message);
    if (switchComponent == nullptr) {
        return;
    }
    const Vec3& position = owner->GetTransform()->Translation;
    if (PlanarDistance(position, {interaction.x, interaction.y, 0.0f}) < Reach) {
        switchComponent->Toggle();
    }
}
