/*
 * Keeps the connections its listener hands over and pumps them all on the caller's thread. A pass
 * pumps the listener first, whose accepted events add to the array, then updates the connections
 * and drops those found closed. Events of the listener and the connections are forwarded, so a
 * subscriber needs only the server.
 */
#include "script/debugger/ThreadedWebSocketServer.hpp"

#include "script/debugger/ThreadedWebSocketConnection.hpp"
#include "script/debugger/WebSocketsLibrary.hpp"

namespace Mivra {

ThreadedWebSocketServer::ThreadedWebSocketServer(uint32_t maximumConnections) : listener(maximumConnections) {
    ConnectMemberFunction(&listener, WebSocketEventName::AcceptedConnection(),
                          &ThreadedWebSocketServer::OnAcceptedConnection, this, TypeId<WebSocketEvent>());
    EventForward(&listener, WebSocketEventName::Error(), this);
}

ThreadedWebSocketServer::~ThreadedWebSocketServer() {
    for (ThreadedWebSocketConnection* connection : connections) {
        delete connection;
    }
    // The listener member is destroyed after this body and may still raise an error through the
    // server, so no deleted pointer may remain here.
    connections.Clear();
}

void ThreadedWebSocketServer::Update(ReceiveBudget* budget) {
    listener.Update();
    uint32_t index = 0;
    while (index < connections.Size()) {
        ThreadedWebSocketConnection* connection = *connections[index];
        connection->Update(budget);
        if (connection->IsOpen()) {
            ++index;
            continue;
        }
        // The last connection takes the closed one's place and is updated next.
        *connections[index] = *connections.Back();
        // With A, B, C and A closed, C has been copied to slot 0; the pop leaves C, B, and index
        // stays 0.
        connections.PopBack();
        delete connection;
        // Released only after the delete, so a connection being torn down still counts towards the
        // maximum.
        listener.ReleaseConnection();
    }
}

void ThreadedWebSocketServer::SendPacketToAll(const Vorn::String& data, WebSocketPacketType packetType) {
    for (ThreadedWebSocketConnection* connection : connections) {
        connection->SendPacket(data, packetType);
    }
}

// The listener hands out no more connections than the server keeps.
void ThreadedWebSocketServer::OnAcceptedConnection(WebSocketEvent* event) {
    ThreadedWebSocketConnection* connection = event->Connection;
    connections.PushBack(connection);
    EventSend(this, WebSocketEventName::AcceptedConnection(), event);
    EventForward(connection, WebSocketEventName::Error(), this);
    EventForward(connection, WebSocketEventName::Disconnected(), this);
    EventForward(connection, WebSocketEventName::ReceivedData(), this);
}

}  // namespace Mivra
