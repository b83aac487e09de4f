#pragma once

#include <type_traits>

#include "support/EventData.hpp"
#include "support/EventDelegate.hpp"
#include "support/HashMap.hpp"
#include "support/IMivraObject.hpp"
#include "support/InList.hpp"
#include "support/String.hpp"

namespace Mivra {

class EventDelegateList;

// An object that sends and receives named events. As a sender it keeps, per event name, the
// delegates connected on it; as a receiver it keeps the delegates that call into it. Destroying
// either end of a connection removes the connection from the other end.
class EventHandler : public IMivraObject {
public:
    using IncomingList = Vorn::InList<EventDelegate, ReceiverLink>;

    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    // Destroys the incoming delegates first, so that no sender calls this handler any more,
    // then every delegate connected on it, and gives its name map back to the heap.
    ~EventHandler() override;

    // The script type model's bound type of EventHandler. Support code cannot ask the type
    // model, so the Core library's set-up stores the type here and its destruction clears it;
    // null outside that time.
    static inline BoundType* CoreBoundType = nullptr;

    BoundType* GetDerivedType() const override;

    // The list of the delegates connected under name; an empty one is made on first use.
    EventDelegateList* GetOrCreateDelegateList(const Vorn::String& name);
    // The list of the delegates connected under name, or null when none was ever made.
    EventDelegateList* FindDelegateList(const Vorn::String& name) const;

    // The delegates whose receiver is this handler, in connection order.
    IncomingList& IncomingDelegates() { return incoming; }

    // Exchanges every connection of the two handlers, those they send on and those they
    // receive, so that one can be silenced for a while by swapping with an empty handler and
    // back.
    void SwapConnections(EventHandler& other);

private:
    Vorn::HashMap<Vorn::String, EventDelegateList*> delegateLists;
    IncomingList incoming;
};

// The receiver of every static-function delegate, since a free function has no receiving
// object. Destroyed at exit, which disconnects every static-function delegate still connected.
EventHandler& GlobalEventReceiver();

// Appends the delegate to the receiver's incoming list and to the sender's list for the event
// name. Connecting the same thing twice gives two deliveries.
void EventConnect(EventHandler* sender, const Vorn::String& eventName, EventDelegate* delegate, EventHandler* receiver);

// Connects a member function of the receiver to the sender's event name. The connection
// records the bound type of the event class, the core event type unless another is given.
template <typename Receiver, typename EventClass>
void ConnectMemberFunction(EventHandler* sender, const Vorn::String& eventName, void (Receiver::*function)(EventClass*),
                           std::type_identity_t<Receiver>* receiver, BoundType* eventType = EventData::CoreBoundType) {
    EventConnect(sender, eventName, new MemberFunctionEventDelegate<Receiver, EventClass>(function, receiver, eventType),
                 receiver);
}

// Connects a free function to the sender's event name; GlobalEventReceiver is its receiver.
// The connection records the event type as ConnectMemberFunction does.
template <typename EventClass>
void ConnectStaticFunction(EventHandler* sender, const Vorn::String& eventName, void (*function)(EventClass*),
                           BoundType* eventType = EventData::CoreBoundType) {
    EventConnect(sender, eventName, new StaticFunctionEventDelegate<EventClass>(function, eventType),
                 &GlobalEventReceiver());
}

// Every event sent on the sender under the name is sent again on the target under that name.
// The connection records the core event type.
void EventForward(EventHandler* sender, const Vorn::String& eventName, EventHandler* target);

// Sends the event on the handler's list for the name (EventDelegateList::Send) and answers the
// number of handlers that handled it; 0 for a null event or when nothing was ever connected
// under the name.
int EventSend(EventHandler* handler, const Vorn::String& eventName, EventData* event);

}  // namespace Mivra
