#pragma once

#include "engine/objects/IComponent.hpp"

// Component type 19: pulls its object toward a target. An object without a rigid body closes
// the fraction dt of the gap every update; one with a body gets the velocity speed x gap.
// Nothing in the game gives it a target, so made by the factory it does nothing.
class ChaseComponent : public IComponent {
public:
    explicit ChaseComponent(IEntity* owner);

    bool Initialize() override { return true; }
    void Update(float dt) override;

    IEntity* target = nullptr;
    float speed = 2.5f;
};
