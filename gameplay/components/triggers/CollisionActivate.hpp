#pragma once

#include "engine/objects/IComponent.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"

class SwitchComponent;

// Component type 26: any contact with its object turns the object's switch on.
class CollisionActivate : public IComponent, public CollisionDelegate {
public:
    explicit CollisionActivate(IEntity* owner);

    // Takes the owner's switch (slot 23) and joins the owner's body's delegates; false without
    // a switch.
    bool Initialize() override;
    void OnCollision(IEntity* other) override;

private:
    SwitchComponent* switchComponent = nullptr;
};
