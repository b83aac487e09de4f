#pragma once

#include "engine/IComponent.hpp"
#include "engine/MessageListener.hpp"
#include "engine/OwnedListener.hpp"

class SwitchComponent;

// Flips its object's switch when a player interacts less than 2.5 units from the object.
class PlayerTriggerListener : public MessageListener {
public:
    static constexpr float Reach = 2.5f;

    // switchComponent may be null: then every message is ignored.
    PlayerTriggerListener(IEntity* owner, SwitchComponent* switchComponent) : owner(owner), switchComponent(switchComponent) {}

    void OnMessage(const Message* message) override;

private:
    IEntity* owner;
    SwitchComponent* switchComponent;
};

// Component type 24: lets a player switch its object's mechanism (a moving platform) by
// interacting near it. The switch is the one the object has when the trigger is made.
class PlayerTrigger : public IComponent {
public:
    explicit PlayerTrigger(IEntity* owner);

    // Registers the listener for player-trigger messages; true.
    bool Initialize() override;
    // The listener leaves the dispatcher and is freed.
    void Release() override;

private:
    OwnedListener<PlayerTriggerListener> listener;
};
