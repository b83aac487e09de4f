/*
 * A blocking TCP client for a server on this machine, with two queries on socket handles. The
 * constructor connects, or leaves the descriptor at -1 when connecting fails. Send and Receive
 * loop over partial transfers and stop early on failure.
 */
#include "common/LoopbackClient.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Vorn {

LoopbackClient::LoopbackClient(uint16_t port, int readTimeoutSeconds) {
    descriptor = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    timeval timeout{readTimeoutSeconds, 0};
    // Bounds each wait in recv, so a silent server cannot hold Receive forever; a timeout of zero
    // would mean no limit.
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Close();
    }
}

void LoopbackClient::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which by
        // default ends the process.
        ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

std::string LoopbackClient::Receive(size_t count) {
    std::string bytes(count, '\0');
    size_t filled = 0;
    while (filled < count) {
        ssize_t received = recv(descriptor, bytes.data() + filled, count - filled, 0);
        // Zero means the peer finished sending, negative an error or the timeout; the bytes that
        // came before are still returned.
        if (received <= 0) {
            break;
        }
        filled += static_cast<size_t>(received);
    }
    bytes.resize(filled);
    return bytes;
}

// Closes only the sending direction, so Receive can still read the answer.
void LoopbackClient::EndSending() { shutdown(descriptor, SHUT_WR); }

void LoopbackClient::Reset() {
    // Lingering for zero seconds makes close discard unsent data and reset the connection instead
    // of ending it normally.
    linger abortive{1, 0};
    setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    Close();
}

void LoopbackClient::Close() {
    if (descriptor >= 0) {
        close(descriptor);
        // Lets Close run again without closing a descriptor number that may since have been
        // reused.
        descriptor = -1;
    }
}

uint16_t BoundPort(int socketHandle) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool HasNoDelay(int socketHandle) {
    int value = 0;
    socklen_t length = sizeof value;
    return getsockopt(socketHandle, IPPROTO_TCP, TCP_NODELAY, &value, &length) == 0 && value != 0;
}

}  // namespace Vorn
