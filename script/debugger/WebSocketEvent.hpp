#pragma once

#include <cstdint>

#include "script/debugger/WebSocketPacketType.hpp"
#include "support/EventData.hpp"
#include "support/Socket.hpp"
#include "support/String.hpp"

namespace Mivra {

class ThreadedWebSocketConnection;

// What the WebSocket server reports: an accepted connection, a received packet, a failure or a
// disconnection. The same record carries packets waiting to be sent. Copies share their texts,
// so a copy may be handed to another thread.
class WebSocketEvent : public EventData {
public:
    // The bound type "WebSocketEvent" of the WebSockets library.
    BoundType* GetDerivedType() const override;

    // The connection the event concerns; null for failures of the listener.
    ThreadedWebSocketConnection* Connection = nullptr;
    WebSocketPacketType PacketType = WebSocketPacketType::None;
    // The packet's payload.
    Vorn::String Data;
    Vorn::Status Status;
};

// What a queued event takes in memory, as the server's queues count it: its data and its record.
inline uint64_t QueuedSize(const WebSocketEvent& event) { return uint64_t{event.Data.Size()} + sizeof(WebSocketEvent); }

// The names the server's events are raised under.
namespace WebSocketEventName {
const Vorn::String& AcceptedConnection();
const Vorn::String& Disconnected();
const Vorn::String& Error();
const Vorn::String& ReceivedData();
}  // namespace WebSocketEventName

// True for the socket errors that only say the peer has gone (reset, aborted, no longer
// connected, or a broken pipe): a lost connection is reported by its disconnection alone.
bool IsLostConnectionError(int32_t errorCode);

}  // namespace Mivra
