/*
 * Supplies what the senders and receivers of WebSocket events must agree on: the event's bound
 * type, the names it is raised under, and which socket errors count as a lost peer.
 */
#include "script/debugger/WebSocketEvent.hpp"

#include <system_error>

#include "script/debugger/WebSocketsLibrary.hpp"

namespace Mivra {

BoundType* WebSocketEvent::GetDerivedType() const { return TypeId<WebSocketEvent>(); }

namespace WebSocketEventName {

// A function-local static is built once, on first use, even when threads race for it, and the
// reference stays valid afterwards.
const Vorn::String& AcceptedConnection() {
    static const Vorn::String name("WebSocketAcceptedConnection");
    return name;
}

const Vorn::String& Disconnected() {
    static const Vorn::String name("WebSocketDisconnected");
    return name;
}

const Vorn::String& Error() {
    static const Vorn::String name("WebSocketError");
    return name;
}

const Vorn::String& ReceivedData() {
    static const Vorn::String name("WebSocketReceivedData");
    return name;
}

}  // namespace WebSocketEventName

bool IsLostConnectionError(int32_t errorCode) {
    static constexpr std::errc lostConnectionErrors[] = {
        std::errc::network_reset, std::errc::connection_aborted, std::errc::connection_reset,
        std::errc::not_connected, std::errc::broken_pipe,
    };
    // Compares with the errno numbering of std::errc; 0 matches no entry, so it is not taken for a
    // lost connection.
    for (std::errc error : lostConnectionErrors) {
        if (errorCode == static_cast<int32_t>(error)) {
            return true;
        }
    }
    return false;
}

}  // namespace Mivra
