#pragma once

#include <atomic>
#include <deque>

#include "script/debugger/WebSocketEvent.hpp"
#include "support/Array.hpp"
#include "support/CriticalSection.hpp"

namespace Mivra {

// Events handed from a producing thread to the thread that pumps them. The lock is held only
// to append or to move the queued events out, never while they are handled; a pump that finds
// nothing queued takes no lock at all, since it runs before every instruction of a watched script.
class WebSocketEventQueue {
public:
    void Append(const WebSocketEvent& event);
    // Moves every queued event, in order, to the end of taken and leaves the queue empty. An
    // event appended while it runs may wait for the next call.
    void TakeAll(Vorn::Array<WebSocketEvent>& taken);
    // Moves the oldest queued event to event; false when nothing is queued.
    bool TakeNext(WebSocketEvent& event);
    // Empties the queue, moving only the events that carry a failure to the end of failures.
    void DropAllButFailures(Vorn::Array<WebSocketEvent>& failures);
    bool IsEmpty() const { return !queued.load(std::memory_order_acquire); }
    // What the queued events take, each counted by QueuedSize.
    uint64_t QueuedBytes() const { return queuedBytes.load(std::memory_order_acquire); }

private:
    // Empties the queue; under the lock.
    void Clear();

    Vorn::CriticalSection lock;
    // A deque, so that neither end moves the events already queued: a backlog of any length
    // holds the lock no longer than one event does.
    std::deque<WebSocketEvent> events;
    // Whether events holds anything, and what they take; written under the lock.
    std::atomic<bool> queued{false};
    std::atomic<uint64_t> queuedBytes{0};
};

}  // namespace Mivra
