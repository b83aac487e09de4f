#pragma once

#include "script/debugger/WebSocketEvent.hpp"
#include "support/Array.hpp"
#include "support/CriticalSection.hpp"

namespace Mivra {

// Events handed from a producing thread to the thread that pumps them. The lock is held only
// to append or to move the queued events out, never while they are handled.
class WebSocketEventQueue {
public:
    void Append(const WebSocketEvent& event);
    // Moves every queued event, in order, to the end of taken and leaves the queue empty.
    void TakeAll(Vorn::Array<WebSocketEvent>& taken);

private:
    Vorn::CriticalSection lock;
    Vorn::Array<WebSocketEvent> events;
};

}  // namespace Mivra
