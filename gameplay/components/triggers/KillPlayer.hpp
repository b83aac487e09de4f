#pragma once

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IComponent.hpp"

// Component type 40: marks a kill zone. A player's body that touches an object carrying it
// dies (PlayerController::OnCollision).
class KillPlayer : public IComponent {
public:
    explicit KillPlayer(IEntity* owner) : IComponent(ComponentType::KillPlayer, owner, "component", true) {}

    bool Initialize() override { return true; }
};
