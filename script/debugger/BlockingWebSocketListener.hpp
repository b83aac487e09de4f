#pragma once

#include "script/debugger/BlockingWebSocketConnection.hpp"
#include "support/Socket.hpp"

namespace Mivra {

// The listening socket of the WebSocket server. Its owner opens it with Socket::Listen.
class BlockingWebSocketListener {
public:
    // Blocks until a TCP client connects and gives its socket and address to connection, whose
    // handshake comes next (BlockingWebSocketConnection::Handshake).
    void Accept(Vorn::Status& status, BlockingWebSocketConnection& connection);

    Vorn::Socket& GetSocket() { return socket; }
    const Vorn::Socket& GetSocket() const { return socket; }

private:
    Vorn::Socket socket;
};

}  // namespace Mivra
