#include "gameplay/components/mechanisms/PlayerTrigger.hpp"

#include "engine/ComponentType.hpp"
#include "engine/IEntity.hpp"
#include "engine/PlayerTriggerMessage.hpp"
#include "engine/Transform.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"

#include <cmath>
#include <memory>

void PlayerTriggerListener::OnMessage(const Message* message) {
    const auto& interaction = *static_cast<const PlayerTriggerMessage*>(message);
    if (switchComponent == nullptr) {
        return;
    }
    const Vec3& position = owner->GetTransform()->Translation;
    const float dx = position.x - interaction.x;
    const float dy = position.y - interaction.y;
    if (std::sqrt(dx * dx + dy * dy) < Reach) {
        switchComponent->Toggle();
    }
}

PlayerTrigger::PlayerTrigger(IEntity* owner)
    : IComponent(ComponentType::PlayerTrigger, owner, "component", true),
      listener(this, std::make_unique<PlayerTriggerListener>(owner, static_cast<SwitchComponent*>(owner->GetComponent(ComponentType::SwitchComponent)))) {}

bool PlayerTrigger::Initialize() {
    listener.Register(PlayerTriggerMessageType);
    return true;
}

void PlayerTrigger::Release() { listener.Release(); }
