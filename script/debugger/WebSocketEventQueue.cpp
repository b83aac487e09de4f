#include "script/debugger/WebSocketEventQueue.hpp"

namespace Mivra {

void WebSocketEventQueue::Append(const WebSocketEvent& event) {
    lock.Enter();
    events.PushBack(event);
    lock.Leave();
}

void WebSocketEventQueue::TakeAll(Vorn::Array<WebSocketEvent>& taken) {
    lock.Enter();
    for (const WebSocketEvent& event : events) {
        taken.PushBack(event);
    }
    events.Clear();
    lock.Leave();
}

}  // namespace Mivra
