#include "script/debugger/BlockingWebSocketConnection.hpp"

#include "script/debugger/WebSocketFrameHeader.hpp"

namespace Mivra {

void BlockingWebSocketConnection::Handshake(Vorn::Status& status) {
    WebSocketHandshake::Perform(status, socket, requestHeaders);
}

WebSocketPacketType BlockingWebSocketConnection::ReadPacket(Vorn::Status& status, Vorn::String& data) {
    data = Vorn::String();
    WebSocketFrameHeader header;
    bool headerTaken = false;
    for (;;) {
        if (!headerTaken && header.ReadClientHeader(frameBuffer.begin(), frameBuffer.Size())) {
            if (header.payloadLength > MaximumPayloadLength) {
                WebSocketHandshake::Refuse(
                    status, Vorn::String::Format("The client sent a frame longer than %llu bytes",
                                                 static_cast<unsigned long long>(MaximumPayloadLength)));
                return WebSocketPacketType::None;
            }
            frameBuffer.Erase(frameBuffer.begin(), header.size);
            headerTaken = true;
        }
        if (headerTaken && frameBuffer.Size() >= header.payloadLength) {
            uint32_t length = static_cast<uint32_t>(header.payloadLength);
            header.Unmask(frameBuffer.begin(), length);
            data = Vorn::String(reinterpret_cast<const char*>(frameBuffer.begin()), length);
            frameBuffer.Erase(frameBuffer.begin(), length);
            return header.packetType;
        }

        uint8_t received[ReadSize];
        uint32_t count = socket.Receive(status, received, ReadSize);
        if (status.failed || count == 0) {
            return WebSocketPacketType::None;
        }
        frameBuffer.InsertRange(frameBuffer.end(), received, received + count);
    }
}

void BlockingWebSocketConnection::WritePacket(Vorn::Status& status, const char* bytes, uint32_t length,
                                              WebSocketPacketType packetType) {
    uint8_t header[WebSocketFrameHeader::MaximumServerHeaderSize];
    uint32_t headerSize = WebSocketFrameHeader::WriteServerHeader(packetType, length, header);
    socket.Send(status, header, headerSize);
    if (!status.failed) {
        socket.Send(status, bytes, length);
    }
}

}  // namespace Mivra
