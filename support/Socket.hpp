#pragma once

#include <cstdint>

#include "platform/net/Socket.hpp"
#include "support/String.hpp"

namespace Vorn {

// Where socket operations report failure instead of throwing. Once failed it stays failed;
// a later failure replaces the message and the code.
struct Status {
    bool failed = false;
    // The system's text for the error; empty until a failure.
    String message;
    // The system's error code, or the address resolver's own code when resolving failed.
    int32_t errorCode = 0;

    // Marks the status failed with the system's text for code.
    void SetWinsockError(int32_t code);
};

// One TCP socket: a listener, or a connection accepted from one. Every operation takes a
// Status for its failures. Open from a successful Listen or Accept until it is closed; the
// destructor shuts an open socket down and closes it.
class Socket {
public:
    // Only this machine can connect unless a caller asks for a wider address.
    static constexpr const char* DefaultListenHost = "127.0.0.1";
    // The largest backlog there is; the system lowers it to its own limit.
    static constexpr int32_t ListenBacklog = 0x7fffffff;

    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket();

    // Closes a socket already open, then opens an IPv4 TCP socket with TCP_NODELAY and
    // address reuse on, binds it to host (null for every local address) and port, and listens.
    // Binding is skipped once status has failed, and listening once binding has failed. On
    // any failure the new socket is closed again.
    void Listen(Status& status, int32_t port, const char* host = DefaultListenHost);

    // Resolves a passive address for host and port into address, which starts zero-filled.
    static void ResolveAddress(Status& status, Platform::SocketAddress& address, const char* host, int32_t port,
                               int32_t family, int32_t socketType);

    // Blocks until a client connects and hands its connection to client, which must be closed.
    void Accept(Status& status, Socket& client, Platform::SocketAddress& peer);
    // Blocks until bytes arrive and reads up to size of them. Returns how many were read: 0 on
    // failure and when the peer has ended the stream.
    uint32_t Receive(Status& status, void* buffer, uint32_t size);
    // Waits at most milliseconds, or without a limit when milliseconds is negative, until one of
    // the count sockets has something to receive or, for a listener, a client to accept; ready[i]
    // says whether socket i has. False when the time ran out or the wait failed.
    static bool WaitToReceive(Status& status, const Socket* const* sockets, bool* ready, uint32_t count,
                              int32_t milliseconds);
    // Makes Accept and Receive fail at once with Platform::WouldBlockError instead of waiting.
    void SetNonBlocking(Status& status);
    // Blocks until every byte is handed to the system.
    void Send(Status& status, const void* bytes, uint32_t size);
    // Ends both directions but keeps the socket open; threads blocked in Accept or Receive
    // on it return.
    void Shutdown(Status& status);
    void Close(Status& status);

    bool IsOpen() const { return handle != Platform::InvalidSocket; }
    // The port the socket is bound to; 0 for a socket that is not open.
    int32_t LocalPort() const;
    Platform::SocketHandle Handle() const { return handle; }

private:
    int32_t addressFamily = 0;
    int32_t socketType = 0;
    int32_t protocol = Platform::TcpProtocol;
    Platform::SocketHandle handle = Platform::InvalidSocket;
};

}  // namespace Vorn
