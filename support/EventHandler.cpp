/*
 * Keeps each connection as one heap delegate linked in two lists, the receiver's incoming list and
 * the sender's list for a name. Sending looks up the sender's list by name, and destroying either
 * handler deletes the delegate.
 */
#include "support/EventHandler.hpp"

#include "support/EventDelegateList.hpp"

namespace Mivra {

EventHandler::~EventHandler() {
    while (EventDelegate* delegate = incoming.Front()) {
        // Sends in progress recognise the delegate by its address, so they are told before it is
        // deleted; the deletion unlinks it, which moves Front on.
        EventDelegateList::SkipInActiveSends(delegate);
        delete delegate;
    }
    delegateLists.DeleteValuesAndClear();
}

BoundType* EventHandler::GetDerivedType() const { return CoreBoundType; }

EventDelegateList* EventHandler::GetOrCreateDelegateList(const Vorn::String& name) {
    // A new key starts with a null value, and the reference stores the new list straight into the
    // map.
    EventDelegateList*& list = delegateLists[name];
    if (list == nullptr) list = new EventDelegateList(name);
    return list;
}

void EventHandler::SwapConnections(EventHandler& other) {
    delegateLists.Swap(other.delegateLists);
    IncomingList::Swap(incoming, other.incoming);
}

EventDelegateList* EventHandler::FindDelegateList(const Vorn::String& name) const {
    return delegateLists.FindValue(name, nullptr);
}

EventHandler& GlobalEventReceiver() {
    static EventHandler receiver;
    return receiver;
}

void EventConnect(EventHandler* sender, const Vorn::String& eventName, EventDelegate* delegate, EventHandler* receiver) {
    receiver->IncomingDelegates().PushBack(delegate);
    sender->GetOrCreateDelegateList(eventName)->ConnectedDelegates().PushBack(delegate);
}

void EventForward(EventHandler* sender, const Vorn::String& eventName, EventHandler* target) {
    // The target is also the receiver, so destroying it deletes the delegate that points to it.
    EventConnect(sender, eventName, new ForwardingEventDelegate(target), target);
}

int EventSend(EventHandler* handler, const Vorn::String& eventName, EventData* event) {
    if (event == nullptr) return 0;
    EventDelegateList* list = handler->FindDelegateList(eventName);
    return list != nullptr ? list->Send(event) : 0;
}

}  // namespace Mivra
