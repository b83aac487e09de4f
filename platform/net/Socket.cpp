/*
 * Wraps the POSIX socket calls so that failure comes back as the return value: errno, or the
 * resolver's own code for address resolution. A listener is opened, given its options, bound to a
 * resolved address and set listening before it accepts; address reuse has to be turned on before
 * the bind it is meant to affect. Accepting, receiving, waiting and sending start again when a
 * signal interrupts them, so callers do not see EINTR from these.
 */
#include "platform/net/Socket.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Platform {

// The header's literal numbers go straight into the system calls, so a platform where they differ
// must fail to build.
static_assert(AddressFamilyIPv4 == AF_INET && StreamSocket == SOCK_STREAM && TcpProtocol == IPPROTO_TCP);
static_assert(WouldBlockError == EAGAIN && WouldBlockError == EWOULDBLOCK);
static_assert(sizeof(SocketAddress::bytes) >= sizeof(sockaddr_in));

namespace {

// Reads errno right after the call made in its argument; nothing that could change errno may come
// between the two.
int ResultOf(int callResult) {
    return callResult == 0 ? 0 : errno;
}

int TurnOn(SocketHandle handle, int level, int option) {
    int on = 1;
    return ResultOf(setsockopt(handle, level, option, &on, sizeof on));
}

}  // namespace

int OpenSocket(int32_t family, int32_t type, int32_t protocol, SocketHandle& handle) {
    handle = socket(family, type, protocol);
    return handle == InvalidSocket ? errno : 0;
}

int SetNoDelay(SocketHandle handle) {
    return TurnOn(handle, IPPROTO_TCP, TCP_NODELAY);
}

int SetReuseAddress(SocketHandle handle) {
    return TurnOn(handle, SOL_SOCKET, SO_REUSEADDR);
}

int ResolveListenAddress(const char* host, const char* service, int32_t family, int32_t type, int32_t protocol,
                         SocketAddress& address) {
    addrinfo hints{};
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = family;
    hints.ai_socktype = type;
    hints.ai_protocol = protocol;
    addrinfo* results = nullptr;
    int result = getaddrinfo(host, service, &hints, &results);
    if (result != 0) {
        return result;
    }
    // An IPv4 address takes 16 of the 32 bytes; the minimum keeps a longer one from being written
    // past the storage.
    size_t length = std::min<size_t>(results->ai_addrlen, sizeof address.bytes);
    std::memcpy(address.bytes, results->ai_addr, length);
    address.length = static_cast<int32_t>(length);
    // The result list belongs to the resolver and exists only after success, so the early return
    // above has nothing to free.
    freeaddrinfo(results);
    return 0;
}

int BindSocket(SocketHandle handle, const SocketAddress& address) {
    return ResultOf(
        bind(handle, reinterpret_cast<const sockaddr*>(address.bytes), static_cast<socklen_t>(address.length)));
}

int GetLocalPort(SocketHandle handle, int32_t& port) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    port = 0;
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return errno;
    }
    // The port is stored in network byte order. After a bind to port 0 this is the port the system
    // picked.
    port = ntohs(address.sin_port);
    return 0;
}

int ListenOnSocket(SocketHandle handle, int32_t backlog) {
    return ResultOf(listen(handle, backlog));
}

int AcceptOnSocket(SocketHandle listening, SocketHandle& accepted, SocketAddress& peer) {
    socklen_t length = sizeof peer.bytes;
    do {
        accepted = accept(listening, reinterpret_cast<sockaddr*>(peer.bytes), &length);
    } while (accepted == InvalidSocket && errno == EINTR);
    if (accepted == InvalidSocket) {
        return errno;
    }
    // accept has replaced the storage size in length with the size of the peer's address.
    peer.length = static_cast<int32_t>(length);
    return 0;
}

int ReceiveFromSocket(SocketHandle handle, void* buffer, size_t size, size_t& received) {
    ssize_t count;
    do {
        count = recv(handle, buffer, size, 0);
    } while (count < 0 && errno == EINTR);
    // A count of 0 is the end of the stream, not an error. Since received is 0 after a failure
    // too, callers must check the result to tell the two apart.
    received = count > 0 ? static_cast<size_t>(count) : 0;
    return count < 0 ? errno : 0;
}

int WaitToReceive(const SocketHandle* handles, bool* ready, size_t count, int32_t milliseconds) {
    std::vector<pollfd> watched(count);
    for (size_t i = 0; i < count; ++i) {
        watched[i] = {handles[i], POLLIN, 0};
    }
    int result;
    do {
        result = poll(watched.data(), watched.size(), milliseconds < 0 ? -1 : milliseconds);
    } while (result < 0 && errno == EINTR);
    for (size_t i = 0; i < count; ++i) {
        // poll reports errors and hang-ups even though only POLLIN was asked for, so any event
        // counts as ready. After a time-out or a failure every entry is false.
        ready[i] = result > 0 && watched[i].revents != 0;
    }
    return result < 0 ? errno : 0;
}

int SetNonBlocking(SocketHandle handle) {
    const int flags = fcntl(handle, F_GETFL);
    // F_SETFL replaces the status flags as a whole, so the present ones are read first and kept.
    return flags < 0 ? errno : ResultOf(fcntl(handle, F_SETFL, flags | O_NONBLOCK));
}

int SendOnSocket(SocketHandle handle, const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    // send may take fewer bytes than offered: if it takes 600 of 1000, the next pass offers the
    // remaining 400. An error can therefore come after part of the data has gone out, and that
    // part is not reported.
    while (size > 0) {
        ssize_t sent = send(handle, next, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        next += sent;
        size -= static_cast<size_t>(sent);
    }
    return 0;
}

// The descriptor stays open after this, so CloseSocket is still needed to release it.
int ShutdownSocket(SocketHandle handle) {
    return ResultOf(shutdown(handle, SHUT_RDWR));
}

int CloseSocket(SocketHandle handle) {
    return ResultOf(close(handle));
}

}  // namespace Platform
