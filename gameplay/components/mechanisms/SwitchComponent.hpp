#pragma once

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IComponent.hpp"

// Component type 23: the on/off state of a mechanism (a door, a platform, a spawner), which
// triggers and other components flip.
class SwitchComponent : public IComponent {
public:
    explicit SwitchComponent(IEntity* owner, bool on = false) : IComponent(ComponentType::SwitchComponent, owner, "component", true), on(on) {}

    bool Initialize() override { return true; }

    bool IsOn() const { return on; }
    void Toggle() { on = !on; }
    void TurnOn() { on = true; }
    void TurnOff() { on = false; }

private:
    bool on;
};
