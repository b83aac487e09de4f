#pragma once

#include "gameplay/components/mechanisms/SwitchTrigger.hpp"

// Flips its object's switch when a player interacts less than 2.5 units from the object's box
// (from its translation when it has no box).
class PlayerTriggerListener : public SwitchListener {
public:
    static constexpr float Reach = 2.5f;

    using SwitchListener::SwitchListener;

    void OnMessage(const Message* message) override;
};

// Component type 24: lets a player switch its object's mechanism (a moving platform) by
// interacting near it.
using PlayerTrigger = SwitchTrigger<PlayerTriggerListener, ComponentType::PlayerTrigger, PlayerTriggerMessageType>;
