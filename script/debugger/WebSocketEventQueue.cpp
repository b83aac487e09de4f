/*
 * Passes events between threads through a locked deque, with an atomic flag and byte count beside
 * it that can be read without the lock. Appending and taking update all three together under the
 * lock.
 */
#include "script/debugger/WebSocketEventQueue.hpp"

namespace Mivra {

void WebSocketEventQueue::Append(const WebSocketEvent& event) {
    lock.Enter();
    events.push_back(event);
    // A relaxed read is enough because writers hold the lock; the release store pairs with the
    // acquire in QueuedBytes.
    queuedBytes.store(queuedBytes.load(std::memory_order_relaxed) + QueuedSize(event), std::memory_order_release);
    queued.store(true, std::memory_order_release);
    lock.Leave();
}

void WebSocketEventQueue::TakeAll(Vorn::Array<WebSocketEvent>& taken) {
    if (IsEmpty()) return;
    lock.Enter();
    for (const WebSocketEvent& event : events) {
        taken.PushBack(event);
    }
    Clear();
    lock.Leave();
}

bool WebSocketEventQueue::TakeNext(WebSocketEvent& event) {
    if (IsEmpty()) return false;
    lock.Enter();
    // The emptiness test ran before the lock was taken, so front is valid only while a single
    // thread takes events.
    event = events.front();
    events.pop_front();
    if (events.empty()) {
        Clear();
    } else {
        queuedBytes.store(queuedBytes.load(std::memory_order_relaxed) - QueuedSize(event), std::memory_order_release);
    }
    lock.Leave();
    return true;
}

void WebSocketEventQueue::DropAllButFailures(Vorn::Array<WebSocketEvent>& failures) {
    if (IsEmpty()) return;
    lock.Enter();
    for (const WebSocketEvent& event : events) {
        if (event.Status.failed) failures.PushBack(event);
    }
    Clear();
    lock.Leave();
}

void WebSocketEventQueue::Clear() {
    events.clear();
    queued.store(false, std::memory_order_relaxed);
    queuedBytes.store(0, std::memory_order_release);
}

}  // namespace Mivra
