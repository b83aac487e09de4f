#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/messages/MessageListener.hpp"
#include "engine/messages/OwnedListener.hpp"

// Queues its object for destruction when a destroy message arrives.
class DestroyListener : public MessageListener {
public:
    explicit DestroyListener(IEntity* owner) : owner(owner) {}

    void OnMessage(const Message* message) override;

private:
    IEntity* owner;
};

// Component type 41: its object goes when the destroy message is sent (the wall trigger sends
// it when it starts the wall), together with every other such object of the level.
class DestroyOnActivate : public IComponent {
public:
    explicit DestroyOnActivate(IEntity* owner);

    // Registers the listener for destroy messages; true.
    bool Initialize() override;
    // The listener leaves the dispatcher and is freed.
    void Release() override;

private:
    OwnedListener<DestroyListener> listener;
};
