#pragma once

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/messages/MessageListener.hpp"
#include "engine/messages/OwnedListener.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"

#include <memory>

// The listener of a switch trigger: its object and the switch it flips (null when the object had
// none when the trigger was made: then every message is ignored).
class SwitchListener : public MessageListener {
public:
    SwitchListener(IEntity* owner, SwitchComponent* switchComponent) : owner(owner), switchComponent(switchComponent) {}

protected:
    IEntity* owner;
    SwitchComponent* switchComponent;
};

// A component whose listener flips its object's switch on messages of one type. The switch is
// the one the object has when the trigger is made; the listener lives from Initialize to the
// release hook, or until the object goes.
template <class Listener, int32_t TypeId, int32_t HeardType>
class SwitchTrigger : public IComponent {
public:
    explicit SwitchTrigger(IEntity* owner)
        : IComponent(TypeId, owner, "component", true),
          listener(this, std::make_unique<Listener>(owner, static_cast<SwitchComponent*>(owner->GetComponent(ComponentType::SwitchComponent)))) {}

    // Registers the listener; true.
    bool Initialize() override {
        listener.Register(HeardType);
        return true;
    }
    // The listener leaves the dispatcher and is freed.
    void Release() override { listener.Release(); }

private:
    OwnedListener<Listener> listener;
};
