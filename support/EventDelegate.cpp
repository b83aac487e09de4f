/*
 * Unlinks a dying delegate from both its lists and passes forwarded events on.
 */
#include "support/EventDelegate.hpp"

#include "support/EventData.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

EventDelegate::~EventDelegate() {
    // Both bases inherit the same link type, so each cast selects which list to leave.
    static_cast<ReceiverLink*>(this)->Unlink();
    static_cast<SenderLink*>(this)->Unlink();
}

ForwardingEventDelegate::ForwardingEventDelegate(EventHandler* target)
    : EventDelegate(EventData::CoreBoundType), target(target) {}

int ForwardingEventDelegate::Invoke(EventData* event) {
    if (event == nullptr) return 0;
    return EventSend(target, event->EventName, event);
}

}  // namespace Mivra
