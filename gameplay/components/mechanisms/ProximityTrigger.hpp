#pragma once

#include "gameplay/components/mechanisms/SwitchTrigger.hpp"

// Switches its object's switch on when a growing line of blocks places a block less than 2
// units from the object and less than 2 units short of it in the line's direction, and tells the
// line that it arrived. A switch that is on already ignores every arrival.
class ProximityTriggerListener : public SwitchListener {
public:
    static constexpr float Reach = 2.0f;

    using SwitchListener::SwitchListener;

    void OnMessage(const Message* message) override;
};

// Component type 36: lets a growing line of blocks switch on the spawner it reaches, so that
// spawners set each other off in a chain.
using ProximityTrigger = SwitchTrigger<ProximityTriggerListener, ComponentType::ProximityTrigger, ProximityTriggerMessageType>;
