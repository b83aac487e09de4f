#pragma once

#include <cstdint>

#include "script/debugger/ReceiveBudget.hpp"
#include "script/debugger/ThreadedWebSocketListener.hpp"
#include "script/debugger/WebSocketEvent.hpp"
#include "support/Array.hpp"
#include "support/EventHandler.hpp"
#include "support/String.hpp"

namespace Mivra {

class ThreadedWebSocketConnection;

// A WebSocket server that does its network work on background threads and raises everything
// on the thread that pumps it: "WebSocketAcceptedConnection" for each connection it keeps, and
// "WebSocketReceivedData", "WebSocketError" and "WebSocketDisconnected" from its listener and
// connections, each a WebSocketEvent. A client beyond the maximum is closed right after its
// handshake, by the listener. The owner opens the listener's socket and starts its accept thread.
class ThreadedWebSocketServer : public EventHandler {
public:
    explicit ThreadedWebSocketServer(uint32_t maximumConnections);
    // Closes and deletes every connection, then closes the listener; every thread is joined.
    ~ThreadedWebSocketServer() override;

    // The pump: never blocks on the network. Call it from the one thread that handles the
    // server's events; a connection that closed is raised as disconnected and then dropped. The
    // connections raise what they received as far as the budget allows, all of it without one.
    void Update(ReceiveBudget* budget = nullptr);

    // Queues the packet on every connection.
    void SendPacketToAll(const Vorn::String& data, WebSocketPacketType packetType);

    ThreadedWebSocketListener& Listener() { return listener; }
    const ThreadedWebSocketListener& Listener() const { return listener; }

private:
    void OnAcceptedConnection(WebSocketEvent* event);

    // Owned.
    Vorn::Array<ThreadedWebSocketConnection*> connections;
    ThreadedWebSocketListener listener;
};

}  // namespace Mivra
