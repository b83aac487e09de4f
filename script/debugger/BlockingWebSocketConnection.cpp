/*
 * Reads client frames from a blocking socket and writes server frames to it. ReadPacket gathers
 * bytes in frameBuffer, takes a header off the front once FindFault accepts it, then unmasks the
 * payload in place and either returns it or adds it to message. These buffers and messageType
 * outlive the call, so a control frame can be returned in the middle of a fragmented message and
 * the next call carries on from there.
 */
#include "script/debugger/BlockingWebSocketConnection.hpp"

#include <utility>

#include "script/debugger/WebSocketFrameHeader.hpp"

namespace Mivra {

WebSocketPacketType BlockingWebSocketConnection::ReadPacket(Vorn::Status& status, Vorn::String& data) {
    data = Vorn::String();
    WebSocketFrameHeader header;
    // Stays true across receives, so a header is parsed, checked and erased once while its payload
    // is still arriving.
    bool headerTaken = false;
    for (;;) {
        if (!headerTaken && header.ReadClientHeader(frameBuffer.begin(), frameBuffer.Size())) {
            const Vorn::String fault = FindFault(header);
            if (fault.Size() != 0) {
                WebSocketHandshake::Refuse(status, fault);
                return WebSocketPacketType::None;
            }
            frameBuffer.Erase(frameBuffer.begin(), header.size);
            headerTaken = true;
        }
        if (headerTaken && frameBuffer.Size() >= header.payloadLength) {
            // FindFault has capped the length at 16 MiB, so the cast loses nothing.
            const uint32_t length = static_cast<uint32_t>(header.payloadLength);
            header.Unmask(frameBuffer.begin(), length);
            // A control frame leaves message and messageType untouched, even between two
            // fragments.
            if (header.IsControl() || (header.final && messageType == WebSocketPacketType::None)) {
                data = Vorn::String(reinterpret_cast<const char*>(frameBuffer.begin()), length);
                frameBuffer.Erase(frameBuffer.begin(), length);
                return header.packetType;
            }
            // A fragment: the message is answered whole once its last fragment has come.
            if (messageType == WebSocketPacketType::None) {
                // Only the first fragment names the type; FindFault lets nothing but Continuation
                // follow it.
                messageType = header.packetType;
            }
            message.InsertRange(message.end(), frameBuffer.begin(), frameBuffer.begin() + length);
            frameBuffer.Erase(frameBuffer.begin(), length);
            headerTaken = false;
            if (header.final) {
                data = Vorn::String(reinterpret_cast<const char*>(message.begin()), message.Size());
                message.Clear();
                // Resetting the type lets the next data frame begin a new message.
                return std::exchange(messageType, WebSocketPacketType::None);
            }
            continue;
        }

        uint8_t received[ReadSize];
        // Reached only when the buffer lacks a whole header or payload, since this call may block.
        // A count of zero without a failure is the peer's end of stream.
        uint32_t count = socket.Receive(status, received, ReadSize);
        if (status.failed || count == 0) {
            return WebSocketPacketType::None;
        }
        // One receive may bring several frames; what follows the returned one waits here for the
        // next call.
        frameBuffer.InsertRange(frameBuffer.end(), received, received + count);
    }
}

Vorn::String BlockingWebSocketConnection::FindFault(const WebSocketFrameHeader& header) const {
    const bool inMessage = messageType != WebSocketPacketType::None;
    if (!header.masked) {
        return Vorn::String("The client sent an unmasked frame");
    }
    if (header.reservedBits != 0) {
        return Vorn::String("The client sent a frame with reserved bits set");
    }
    switch (header.packetType) {
        case WebSocketPacketType::Continuation:
            if (!inMessage) {
                return Vorn::String("The client continued a message it had not begun");
            }
            break;
        case WebSocketPacketType::Text:
        case WebSocketPacketType::Binary:
            if (inMessage) {
                return Vorn::String("The client began a message before it had finished the one before");
            }
            break;
        case WebSocketPacketType::Close:
        case WebSocketPacketType::Ping:
        case WebSocketPacketType::Pong:
            if (!header.final || header.payloadLength > MaximumControlPayloadLength) {
                return Vorn::String::Format("The client sent a control frame that is fragmented or longer than %u bytes",
                                            MaximumControlPayloadLength);
            }
            break;
        default:
            return Vorn::String::Format("The client sent a frame of unknown opcode %d",
                                        static_cast<int32_t>(header.packetType));
    }
    // Comes before the sum below, so that a huge announced length cannot wrap it.
    if (header.payloadLength > MaximumPayloadLength) {
        return Vorn::String::Format("The client sent a frame longer than %llu bytes",
                                    static_cast<unsigned long long>(MaximumPayloadLength));
    }
    // With 10 MiB already gathered, a 7 MiB fragment is refused here although it passes the check
    // above.
    if (!header.IsControl() && message.Size() + header.payloadLength > MaximumPayloadLength) {
        return Vorn::String::Format("The client sent a message longer than %llu bytes",
                                    static_cast<unsigned long long>(MaximumPayloadLength));
    }
    return Vorn::String();
}

void BlockingWebSocketConnection::WritePacket(Vorn::Status& status, const char* bytes, uint32_t length,
                                              WebSocketPacketType packetType) {
    uint8_t header[WebSocketFrameHeader::MaximumServerHeaderSize];
    uint32_t headerSize = WebSocketFrameHeader::WriteServerHeader(packetType, length, header);
    socket.Send(status, header, headerSize);
    // Header and payload go out in two sends, so another thread writing between them would break
    // the framing.
    if (!status.failed) {
        socket.Send(status, bytes, length);
    }
}

}  // namespace Mivra
