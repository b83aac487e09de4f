#pragma once

#include <cstdint>

#include "platform/net/Socket.hpp"
#include "script/debugger/WebSocketFrameHeader.hpp"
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
    // A client frame announcing a longer payload, or a fragmented message growing longer,
    // ends the connection.
    static constexpr uint64_t MaximumPayloadLength = 16u << 20;
    static constexpr uint32_t MaximumControlPayloadLength = 125;

    // Reads what the client has sent of its upgrade request, once, and answers the request once
    // it is complete (see WebSocketHandshake::Continue); call it when the socket has something
    // to receive. True when the handshake has ended, with the status failed unless it succeeded.
    bool ContinueHandshake(Vorn::Status& status) { return handshake.Continue(status, socket); }

    // Blocks until one whole packet is read; answers its opcode and sets data to its unmasked
    // payload. A message the client sent in fragments is answered whole, as its first
    // fragment's opcode; control frames between its fragments are answered as they come.
    // Frames already received are answered before the socket is read again. Answers None with
    // empty data when the socket fails (status set), the peer ends the stream, or the client
    // breaks the protocol (status failed with code 0): an unmasked frame, reserved bits set, an
    // unknown opcode, a fragmented or over-long control frame, a continuation without a
    // message, or a frame or message longer than the maximum.
    WebSocketPacketType ReadPacket(Vorn::Status& status, Vorn::String& data);
    // Writes one unmasked frame holding the whole payload.
    void WritePacket(Vorn::Status& status, const char* bytes, uint32_t length, WebSocketPacketType packetType);

    const WebSocketHeaders& RequestHeaders() const { return requestHeaders; }
    Vorn::Socket& GetSocket() { return socket; }
    const Vorn::Socket& GetSocket() const { return socket; }

private:
    friend class BlockingWebSocketListener;

    // Why the frame breaks the protocol, or the empty String when it does not.
    Vorn::String FindFault(const WebSocketFrameHeader& header) const;

    // Filled by the handshake and kept for the connection's life.
    WebSocketHeaders requestHeaders;
    // What the handshake has read so far.
    WebSocketHandshake handshake{requestHeaders};
    Vorn::Socket socket;
    Platform::SocketAddress peerAddress;
    // Received bytes not yet returned as a frame; the reading thread's alone.
    Vorn::Array<uint8_t> frameBuffer;
    // The fragments received so far of a message sent in fragments, and its opcode (None while
    // no such message is under way); the reading thread's alone.
    Vorn::Array<uint8_t> message;
    WebSocketPacketType messageType = WebSocketPacketType::None;
};

}  // namespace Mivra
