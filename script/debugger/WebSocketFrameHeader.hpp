#pragma once

#include <cstdint>

#include "script/debugger/WebSocketPacketType.hpp"

namespace Mivra {

// The front of a WebSocket frame. Client frames are read as masked whatever their mask bit
// says, and their FIN and reserved bits are not looked at; server frames are written whole
// (FIN set) and unmasked. Multi-byte lengths are big-endian.
struct WebSocketFrameHeader {
    static constexpr uint32_t MaskSize = 4;
    static constexpr uint32_t MaximumServerHeaderSize = 10;

    // Reads the header of a client frame from the first available bytes. False, with the
    // header left unchanged, while the bytes do not hold the whole header and its masking key.
    bool ReadClientHeader(const uint8_t* bytes, uint32_t available);
    // Unmasks the payload of a client frame in place: length bytes, each XOR its mask byte.
    void Unmask(uint8_t* payload, uint32_t length) const;

    // Writes the header of a server frame carrying length bytes, the length in its shortest
    // form, and answers its size: 2, 4 or 10 bytes.
    static uint32_t WriteServerHeader(WebSocketPacketType packetType, uint64_t length,
                                      uint8_t (&header)[MaximumServerHeaderSize]);

    WebSocketPacketType packetType = WebSocketPacketType::None;
    uint64_t payloadLength = 0;
    uint8_t mask[MaskSize] = {};
    // The bytes the header takes in the stream, masking key included: 6, 8 or 14.
    uint32_t size = 0;
};

}  // namespace Mivra
