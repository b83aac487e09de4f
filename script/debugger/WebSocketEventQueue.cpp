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
    if (!queued.load(std::memory_order_acquire)) return;
    lock.Enter();
    for (const WebSocketEvent& event : events) {
        taken.PushBack(event);
    }
    events.Clear();
    queued.store(false, std::memory_order_relaxed);
    queuedBytes.store(0, std::memory_order_release);
    lock.Leave();
}

}  // namespace Mivra
