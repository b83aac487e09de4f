#pragma once

#include "engine/IComponent.hpp"
#include "engine/MessageListener.hpp"
#include "engine/OwnedListener.hpp"

class SwitchComponent;

// Switches its object's switch on when a growing line of blocks places a block less than 2
// units from the object and less than 2 units short of it in the line's direction, and tells the
// line that it arrived. A switch that is on already ignores every arrival.
class ProximityTriggerListener : public MessageListener {
public:
    static constexpr float Reach = 2.0f;

    // switchComponent may be null: then every message is ignored.
    ProximityTriggerListener(IEntity* owner, SwitchComponent* switchComponent) : owner(owner), switchComponent(switchComponent) {}

    void OnMessage(const Message* message) override;

private:
    IEntity* owner;
    SwitchComponent* switchComponent;
};

// Component type 36: lets a growing line of blocks switch on the spawner it reaches, so that
// spawners set each other off in a chain. The switch is the one the object has when the trigger
// is made.
class ProximityTrigger : public IComponent {
public:
    explicit ProximityTrigger(IEntity* owner);

    // Registers the listener for proximity-trigger messages; true.
    bool Initialize() override;
    // The listener leaves the dispatcher and is freed.
    void Release() override;

private:
    OwnedListener<ProximityTriggerListener> listener;
};
