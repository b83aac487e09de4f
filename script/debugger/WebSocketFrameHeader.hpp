#pragma once

#include <cstdint>

#include "script/debugger/WebSocketPacketType.hpp"

namespace Mivra {

// The front of a WebSocket frame. Client frames are read with their FIN, reserved and mask
// bits, which the reader checks; server frames are written whole (FIN set) and unmasked.
// Multi-byte lengths are big-endian.
struct WebSocketFrameHeader {
    static constexpr uint32_t MaskSize = 4;
    static constexpr uint32_t MaximumServerHeaderSize = 10;

    // Reads the header of a client frame from the first available bytes. False, with the
    // header left unchanged, while the bytes do not hold the whole header and, when the mask
    // bit is set, its masking key.
    bool ReadClientHeader(const uint8_t* bytes, uint32_t available);
    // Unmasks the payload of a client frame in place: length bytes, each XOR its mask byte.
    void Unmask(uint8_t* payload, uint32_t length) const;

    // Writes the header of a server frame carrying length bytes, the length in its shortest
    // form, and answers its size: 2, 4 or 10 bytes.
    static uint32_t WriteServerHeader(WebSocketPacketType packetType, uint64_t length,
                                      uint8_t (&header)[MaximumServerHeaderSize]);

    // True for control frames (close, ping, pong and the reserved control opcodes 11 to 15).
    bool IsControl() const { return (static_cast<int32_t>(packetType) & ControlBit) != 0; }

    static constexpr int32_t ControlBit = 0x08;

    WebSocketPacketType packetType = WebSocketPacketType::None;
    // FIN: the last frame of its message.
    bool final = false;
    // RSV1 to RSV3, as the three low bits; every one must be clear without an extension.
    uint8_t reservedBits = 0;
    bool masked = false;
    uint64_t payloadLength = 0;
    uint8_t mask[MaskSize] = {};
    // The bytes the header takes in the stream, masking key included: 6, 8 or 14 when masked.
    uint32_t size = 0;
};

}  // namespace Mivra
