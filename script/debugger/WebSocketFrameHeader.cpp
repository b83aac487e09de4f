/*
 * Translates between the bytes at the front of a WebSocket frame and their fields. Reading first
 * works out from the second byte how long the header is and stores fields only once all of it has
 * arrived, so a caller can retry with more bytes. Writing picks the length form by size, and
 * unmasking uses the key that reading stored.
 */
#include "script/debugger/WebSocketFrameHeader.hpp"

#include <cstring>

namespace Mivra {

namespace {

constexpr uint8_t FinalFragment = 0x80;
constexpr uint8_t ReservedBits = 0x70;
constexpr uint8_t ReservedShift = 4;
constexpr uint8_t OpcodeBits = 0x0F;
constexpr uint8_t MaskBit = 0x80;
constexpr uint8_t LengthBits = 0x7F;
// Length codes of byte 1: up to this the code is the length itself; above it the length
// follows in 16 or 64 bits.
constexpr uint8_t LargestShortLength = 125;
constexpr uint8_t Length16Code = 126;
constexpr uint8_t Length64Code = 127;
constexpr uint64_t Largest16BitLength = 0xFFFF;

uint64_t ReadBigEndian(const uint8_t* bytes, uint32_t count) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

void WriteBigEndian(uint64_t value, uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        // The highest byte goes first: 300 in two bytes shifts by 8 for 0x01, then by 0 for 0x2C.
        bytes[i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
    }
}

}  // namespace

bool WebSocketFrameHeader::ReadClientHeader(const uint8_t* bytes, uint32_t available) {
    if (available < 2) {
        return false;
    }
    const bool maskBit = (bytes[1] & MaskBit) != 0;
    const uint8_t lengthCode = bytes[1] & LengthBits;
    const uint32_t lengthSize = lengthCode == Length16Code ? 2 : lengthCode == Length64Code ? 8 : 0;
    // A masked frame with length code 126 takes 2 + 2 + 4 = 8 bytes; an unmasked one with code 5
    // takes 2.
    const uint32_t headerSize = 2 + lengthSize + (maskBit ? MaskSize : 0);
    if (available < headerSize) {
        return false;
    }
    packetType = static_cast<WebSocketPacketType>(bytes[0] & OpcodeBits);
    final = (bytes[0] & FinalFragment) != 0;
    reservedBits = static_cast<uint8_t>((bytes[0] & ReservedBits) >> ReservedShift);
    masked = maskBit;
    payloadLength = lengthSize == 0 ? lengthCode : ReadBigEndian(bytes + 2, lengthSize);
    if (maskBit) {
        std::memcpy(mask, bytes + 2 + lengthSize, MaskSize);
    }
    size = headerSize;
    return true;
}

void WebSocketFrameHeader::Unmask(uint8_t* payload, uint32_t length) const {
    for (uint32_t i = 0; i < length; ++i) {
        // The key position restarts at 0 with each call, so a payload unmasked in pieces must be
        // split at multiples of four bytes.
        payload[i] ^= mask[i % MaskSize];
    }
}

uint32_t WebSocketFrameHeader::WriteServerHeader(WebSocketPacketType packetType, uint64_t length,
                                                 uint8_t (&header)[MaximumServerHeaderSize]) {
    header[0] = static_cast<uint8_t>(FinalFragment | static_cast<uint8_t>(packetType));
    // Length 125 fits in byte 1; 126 no longer does, as that value is a code, and is written as
    // 126, 0, 126. From 65536 on, the eight-byte form is used. Only the returned number of bytes
    // is set in header.
    if (length <= LargestShortLength) {
        header[1] = static_cast<uint8_t>(length);
        return 2;
    }
    if (length <= Largest16BitLength) {
        header[1] = Length16Code;
        WriteBigEndian(length, header + 2, 2);
        return 4;
    }
    header[1] = Length64Code;
    WriteBigEndian(length, header + 2, 8);
    return 10;
}

}  // namespace Mivra
