#pragma once

#include "support/EventDelegate.hpp"
#include "support/InList.hpp"
#include "support/String.hpp"

namespace Mivra {

// The delegates connected on one sender under one event name, in connection order. Made on the
// first connection under the name and owned by the sender until it is destroyed.
class EventDelegateList {
public:
    using Delegates = Vorn::InList<EventDelegate, SenderLink>;

    explicit EventDelegateList(const Vorn::String& name) : name(name) {}
    EventDelegateList(const EventDelegateList&) = delete;
    EventDelegateList& operator=(const EventDelegateList&) = delete;
    // Destroys every delegate, which also leaves its receiver's incoming list.
    ~EventDelegateList();

    const Vorn::String& Name() const { return name; }
    Delegates& ConnectedDelegates() { return delegates; }

    // Calls every delegate connected when the send begins exactly once, in connection order,
    // with the event's name set to this list's name for the time of the calls, and answers the
    // number of handlers that handled the event. Each call goes to a clone taken at the start,
    // so connecting or disconnecting during the send does not change whom it reaches, with one
    // exception: a delegate whose receiver has been destroyed meanwhile is skipped. The list
    // may be destroyed by a handler (together with its sender) while the send goes on. A
    // handler may also destroy the event: the send then ends there, calling no further
    // delegate, and answers what was handled until then.
    int Send(EventData* event);

    // Tells the sends in progress on this thread that the receiver of delegate is being
    // destroyed, so that they skip their clones of it.
    static void SkipInActiveSends(const EventDelegate* delegate);
    // Tells the sends in progress on this thread that the event is being destroyed, so that
    // they end without touching it again.
    static void EndActiveSendsOf(const EventData* event);

private:
    Vorn::String name;
    Delegates delegates;
};

}  // namespace Mivra
