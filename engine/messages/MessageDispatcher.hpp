#pragma once

#include "engine/messages/MessageListener.hpp"

#include <array>
#include <vector>

class IComponent;

// Delivers message records to the listeners registered for their type, in registration order.
// While the game is paused only gamepad, keyboard and menu messages are delivered.
class MessageDispatcher {
public:
    // The one dispatcher, made before the program starts and never destroyed; null only when
    // it could not be allocated.
    static MessageDispatcher* const Instance;

    // Appends the listener to the type's list; a listener registered twice is called twice.
    // A listener registered with its owner component leaves with that component's object
    // (ReleaseListenersOf); one without an owner stays until Clear.
    void Register(int type, MessageListener* listener, const IComponent* owner = nullptr);
    // Removes the first entry of the listener from the type's list; does not free it.
    void Unregister(int type, MessageListener* listener);
    // Removes every listener registered for owner from every list and frees each once.
    void ReleaseListenersOf(const IComponent* owner);

    void Send(const Message* message);
    void SendPlayerTriggerMessage(float x, float y, float z);

    // Frees every registered listener once and empties every list (end of a level).
    void Clear();

private:
    struct Registration {
        MessageListener* listener;  // null once removed, until the list is compacted
        const IComponent* owner;
    };
    using RegistrationList = std::vector<Registration>;

    // Drops the entries whose listener was nulled, keeping the order of the others; while a
    // delivery walks the lists the entries stay until the outermost delivery ends.
    void CompactUnlessDelivering();

    std::array<RegistrationList, MessageTypeCount> lists;
    int32_t deliveryDepth = 0;  // nested Sends in progress
    bool hasRemovedEntries = false;  // some list holds null entries
};
