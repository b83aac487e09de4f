#pragma once

#include "engine/objects/IComponent.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"

// Component type 26, in slot 27: the first time a runner or a head touches it, it starts the
// wall (after a delay of 2 s), sends a reserve claw at itself and sends the destroy message.
class WallTriggerComp : public IComponent, public CollisionDelegate {
public:
    static constexpr float StartDelay = 2.0f;

    explicit WallTriggerComp(IEntity* owner);

    // Joins the owner's body's delegates; true.
    bool Initialize() override;
    void OnCollision(IEntity* other) override;

    bool IsTriggered() const { return triggered; }

private:
    bool triggered = false;
};
