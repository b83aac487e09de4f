#include "WebSocketTestClient.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace Mivra {

WebSocketTestClient::WebSocketTestClient(uint16_t port) {
    descriptor = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    timeval timeout{ReadTimeoutSeconds, 0};
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Close();
    }
}

void WebSocketTestClient::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

std::string WebSocketTestClient::ReceiveHandshakeReply() {
    std::string reply;
    char byte;
    while (reply.size() < 4 || reply.compare(reply.size() - 4, 4, "\r\n\r\n") != 0) {
        if (recv(descriptor, &byte, 1, 0) != 1) {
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

std::string WebSocketTestClient::MaskedFrame(int opcode, std::string_view payload) {
    static constexpr unsigned char mask[4] = {0x37, 0xFA, 0x21, 0x3D};
    std::string frame;
    frame += static_cast<char>(0x80 | opcode);
    size_t length = payload.size();
    if (length <= 125) {
        frame += static_cast<char>(0x80 | length);
    } else if (length <= 0xFFFF) {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(length >> 8);
        frame += static_cast<char>(length & 0xFF);
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame += static_cast<char>((uint64_t(length) >> shift) & 0xFF);
        }
    }
    frame.append(reinterpret_cast<const char*>(mask), 4);
    for (size_t i = 0; i < length; ++i) {
        frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    }
    return frame;
}

std::optional<WebSocketTestClient::Frame> WebSocketTestClient::ReceiveFrame() {
    unsigned char head[2];
    if (!ReceiveExactly(reinterpret_cast<char*>(head), 2)) {
        return std::nullopt;
    }
    uint64_t length = head[1] & 0x7F;
    if (length >= 126) {
        unsigned char extended[8];
        size_t size = length == 126 ? 2 : 8;
        if (!ReceiveExactly(reinterpret_cast<char*>(extended), size)) {
            return std::nullopt;
        }
        length = 0;
        for (size_t i = 0; i < size; ++i) {
            length = (length << 8) | extended[i];
        }
    }
    Frame frame;
    frame.opcode = head[0] & 0x0F;
    frame.payload.resize(length);
    if (!ReceiveExactly(frame.payload.data(), length)) {
        return std::nullopt;
    }
    return frame;
}

bool WebSocketTestClient::ReceiveUntilEnd(std::string& received) {
    constexpr size_t MaximumReceived = 1 << 20;
    char bytes[4096];
    while (received.size() < MaximumReceived) {
        ssize_t count = recv(descriptor, bytes, sizeof bytes, 0);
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
    return recv(descriptor, &byte, 1, 0) == 0;
}

bool WebSocketTestClient::ReceiveExactly(char* bytes, size_t count) {
    size_t filled = 0;
    while (filled < count) {
        ssize_t received = recv(descriptor, bytes + filled, count - filled, 0);
        if (received <= 0) {
            return false;
        }
        filled += static_cast<size_t>(received);
    }
    return true;
}

void WebSocketTestClient::EndSending() {
    shutdown(descriptor, SHUT_WR);
}

void WebSocketTestClient::Reset() {
    linger abortive{1, 0};
    setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    Close();
}

void WebSocketTestClient::Close() {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

uint16_t BoundPort(int socketHandle) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace Mivra
