#pragma once

#include <cstdint>

#include "platform/net/Socket.hpp"
#include "script/debugger/WebSocketHandshake.hpp"
#include "script/debugger/WebSocketPacketType.hpp"
#include "support/Array.hpp"
#include "support/Socket.hpp"
#include "support/String.hpp"

namespace Mivra {

// One client's WebSocket connection, with calls that block on its socket: the upgrade
// handshake, reading one client frame and writing one server frame. Reading and writing may
// run on two threads at once; each of them on one thread only.
class BlockingWebSocketConnection {
public:
    static constexpr uint32_t ReadSize = 4096;
    // A client frame announcing a longer payload ends the connection.
    static constexpr uint64_t MaximumPayloadLength = 16u << 20;

    // Reads the client's upgrade request and answers it (see WebSocketHandshake).
    void Handshake(Vorn::Status& status);

    // Blocks until one whole frame is read; answers its opcode and sets data to its unmasked
    // payload. Frames already received are answered before the socket is read again. Answers
    // None with empty data when the socket fails (status set), the peer ends the stream, or a
    // frame is longer than the maximum (status failed with code 0).
    WebSocketPacketType ReadPacket(Vorn::Status& status, Vorn::String& data);
    // Writes one unmasked frame holding the whole payload.
    void WritePacket(Vorn::Status& status, const char* bytes, uint32_t length, WebSocketPacketType packetType);

    const WebSocketHeaders& RequestHeaders() const { return requestHeaders; }
    Vorn::Socket& GetSocket() { return socket; }
    const Vorn::Socket& GetSocket() const { return socket; }

private:
    friend class BlockingWebSocketListener;

    // Filled by the handshake and kept for the connection's life.
    WebSocketHeaders requestHeaders;
    Vorn::Socket socket;
    Platform::SocketAddress peerAddress;
    // Received bytes not yet returned as a frame; the reading thread's alone.
    Vorn::Array<uint8_t> frameBuffer;
};

}  // namespace Mivra
