#pragma once

#include "engine/objects/IComponent.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"

// Component type 35: the zone beside a heavy door; a player's body entering it sets off the
// door's fall.
class Door2Trigger : public IComponent, public CollisionDelegate {
public:
    explicit Door2Trigger(IEntity* owner);

    // Joins the owner's body's delegates; true.
    bool Initialize() override;
    void OnCollision(IEntity* other) override;

    bool IsTriggered() const { return triggered; }

private:
    bool triggered = false;
};
