#pragma once

#include "engine/objects/EntityRef.hpp"
#include "engine/objects/IComponent.hpp"

// Component type 19: pulls its object toward a target. An object without a rigid body closes
// the fraction dt of the gap every update; one with a body gets the velocity speed x gap.
// Nothing in the game gives it a target, so made by the factory it does nothing; nor does it
// once its target is destroyed.
class ChaseComponent : public IComponent {
public:
    explicit ChaseComponent(IEntity* owner);

    bool Initialize() override { return true; }
    void Update(float dt) override;

    EntityRef target;
    float speed = 2.5f;
};
