#pragma once

#include "engine/messages/MessageDispatcher.hpp"

#include <memory>

class IComponent;

// The message listener of a component: the component owns it until it registers it, then the
// dispatcher does, which frees it when the component's object releases its components or the
// level ends. However the component ends, its listener never stays registered behind it.
template <class Listener>
class OwnedListener {
public:
    OwnedListener(const IComponent* owner, std::unique_ptr<Listener> listener) : owner(owner), listener(listener.release()) {}
    OwnedListener(const OwnedListener&) = delete;
    OwnedListener& operator=(const OwnedListener&) = delete;
    ~OwnedListener() {
        if (!registered) {
            delete listener;
        } else if (MessageDispatcher::Instance != nullptr) {
            MessageDispatcher::Instance->ReleaseListenersOf(owner);
        }
    }

    // Registers the listener for the message type once; later calls do nothing.
    void Register(int type) {
        if (registered || listener == nullptr || MessageDispatcher::Instance == nullptr) {
            return;
        }
        MessageDispatcher::Instance->Register(type, listener, owner);
        registered = true;
    }
    // Unregisters and frees the listener; it is gone for good.
    void Release() {
        if (!registered) {
            delete listener;
        } else if (MessageDispatcher::Instance != nullptr) {
            MessageDispatcher::Instance->ReleaseListenersOf(owner);
        }
        listener = nullptr;
        registered = false;
    }

    // Null once released.
    Listener* Get() const { return listener; }

private:
    const IComponent* owner;
    Listener* listener;
    bool registered = false;
};
