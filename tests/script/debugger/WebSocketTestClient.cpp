/*
 * Builds client frames byte by byte and parses the server's replies from a blocking socket. The
 * handshake has to come first on a connection, since the frame reader would otherwise take the
 * HTTP reply for a frame header. Reads that come up short are reported as an empty result, not as
 * part of a reply or frame.
 */
#include "WebSocketTestClient.hpp"

#include <sys/socket.h>

#include <cerrno>

namespace Mivra {

std::string WebSocketTestClient::ReceiveHandshakeReply() {
    std::string reply;
    char byte;
    // The size test keeps the subtraction from wrapping around. Reading single bytes stops exactly
    // after the empty line, so a frame sent right behind the reply stays in the socket for
    // ReceiveFrame.
    while (reply.size() < 4 || reply.compare(reply.size() - 4, 4, "\r\n\r\n") != 0) {
        if (recv(Descriptor(), &byte, 1, 0) != 1) {
            return "";
        }
        reply += byte;
    }
    return reply;
}

std::string WebSocketTestClient::Handshake() {
    Send(std::string("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: ") +
         SampleKey + "\r\nSec-WebSocket-Version: 13\r\n\r\n");
    return ReceiveHandshakeReply();
}

std::string WebSocketTestClient::RawFrame(int firstByte, std::string_view payload, bool masked) {
    static constexpr unsigned char mask[4] = {0x37, 0xFA, 0x21, 0x3D};
    const int maskBit = masked ? 0x80 : 0;
    std::string frame;
    frame += static_cast<char>(firstByte);
    size_t length = payload.size();
    // Lengths up to 125 fit in the second byte; 126 and 127 there announce a 2-byte or 8-byte
    // length, high byte first. A masked payload of 300 bytes gives 0xFE, 0x01, 0x2C.
    if (length <= 125) {
        frame += static_cast<char>(maskBit | length);
    } else if (length <= 0xFFFF) {
        frame += static_cast<char>(maskBit | 126);
        frame += static_cast<char>(length >> 8);
        frame += static_cast<char>(length & 0xFF);
    } else {
        frame += static_cast<char>(maskBit | 127);
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame += static_cast<char>((uint64_t(length) >> shift) & 0xFF);
        }
    }
    if (!masked) {
        return frame.append(payload);
    }
    frame.append(reinterpret_cast<const char*>(mask), 4);
    // Each byte is XORed with the 4-byte key in rotation, so a leading 'H' (0x48) goes out as
    // 0x7F.
    for (size_t i = 0; i < length; ++i) {
        frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    }
    return frame;
}

std::optional<WebSocketTestClient::Frame> WebSocketTestClient::ReceiveFrame() {
    const std::string head = Receive(2);
    if (head.size() != 2) {
        return std::nullopt;
    }
    uint64_t length = static_cast<unsigned char>(head[1]) & 0x7F;
    if (length >= 126) {
        const size_t size = length == 126 ? 2 : 8;
        const std::string extended = Receive(size);
        if (extended.size() != size) {
            return std::nullopt;
        }
        length = 0;
        // Unsigned bytes avoid sign extension: 0x01, 0x2C gives 1, then 300.
        for (unsigned char byte : extended) {
            length = (length << 8) | byte;
        }
    }
    Frame frame;
    // FIN and the reserved bits are dropped, so callers can't tell a fragment from a whole
    // message.
    frame.opcode = static_cast<unsigned char>(head[0]) & 0x0F;
    frame.payload = Receive(length);
    if (frame.payload.size() != length) {
        return std::nullopt;
    }
    return frame;
}

bool WebSocketTestClient::ReceiveUntilEnd(std::string& received) {
    constexpr size_t MaximumReceived = 1 << 20;
    char bytes[4096];
    // The bound makes a server that never stops sending end in false. It counts whatever the
    // caller's string already held.
    while (received.size() < MaximumReceived) {
        ssize_t count = recv(Descriptor(), bytes, sizeof bytes, 0);
        if (count > 0) {
            received.append(bytes, static_cast<size_t>(count));
        } else {
            return count == 0 || errno == ECONNRESET;
        }
    }
    return false;
}

bool WebSocketTestClient::WaitForEndOfStream() {
    char byte;
    // A reset makes recv return -1 and so answers false here, unlike in ReceiveUntilEnd.
    return recv(Descriptor(), &byte, 1, 0) == 0;
}

}  // namespace Mivra
