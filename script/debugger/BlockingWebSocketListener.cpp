/*
 * Accepts a client straight into the connection's own socket and peer address.
 */
#include "script/debugger/BlockingWebSocketListener.hpp"

namespace Mivra {

void BlockingWebSocketListener::Accept(Vorn::Status& status, BlockingWebSocketConnection& connection) {
    socket.Accept(status, connection.socket, connection.peerAddress);
}

}  // namespace Mivra
