#include "script/debugger/WebSocketEventQueue.hpp"

namespace Mivra {

void WebSocketEventQueue::Append(const WebSocketEvent& event) {
    lock.Enter();
    events.PushBack(event);
    queuedBytes.store(queuedBytes.load(std::memory_order_relaxed) + QueuedSize(event), std::memory_order_release);
    queued.store(true, std::memory_order_release);
    lock.Leave();
}

void WebSocketEventQueue::TakeAll(Vorn::Array<WebSocketEvent>& taken) {
    if (IsEmpty()) return;
    lock.Enter();
    for (uint32_t i = head; i < events.Size(); ++i) {
        taken.PushBack(*events[i]);
    }
    Clear();
    lock.Leave();
}

bool WebSocketEventQueue::TakeNext(WebSocketEvent& event) {
    if (IsEmpty()) return false;
    lock.Enter();
    WebSocketEvent& oldest = *events[head++];
    event = oldest;
    // The taken event's data goes with its taker, not with the queue.
    oldest = WebSocketEvent();
    if (head == events.Size()) {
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
    for (uint32_t i = head; i < events.Size(); ++i) {
        if (events[i]->Status.failed) failures.PushBack(*events[i]);
    }
    Clear();
    lock.Leave();
}

void WebSocketEventQueue::Clear() {
    events.Clear();
    head = 0;
    queued.store(false, std::memory_order_relaxed);
    queuedBytes.store(0, std::memory_order_release);
}

}  // namespace Mivra
