#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// A socket is named by the system's descriptor.
using SocketHandle = int;
constexpr SocketHandle InvalidSocket = -1;

// Address family, socket type and protocol numbers as the socket calls take them.
constexpr int32_t AddressFamilyIPv4 = 2;
constexpr int32_t StreamSocket = 1;
constexpr int32_t TcpProtocol = 6;

// A socket address in zero-filled storage big enough for any address the game uses.
struct SocketAddress {
    alignas(8) unsigned char bytes[32] = {};
    int32_t length = 0;
};

// Every call below returns 0 on success or the system's error code.

int OpenSocket(int32_t family, int32_t type, int32_t protocol, SocketHandle& handle);
// Sends small writes at once instead of gathering them.
int SetNoDelay(SocketHandle handle);
// Lets a new listener bind a port whose earlier connections are still winding down; a port
// with an active listener stays refused.
int SetReuseAddress(SocketHandle handle);

// Resolves the address to listen on: host (null for every local address) and the service
// (a port as decimal text), as a passive address of the given family, type and protocol.
// The first result goes into address. Returns 0 or the resolver's own code, whose text
// FormatResolverErrorText gives.
int ResolveListenAddress(const char* host, const char* service, int32_t family, int32_t type, int32_t protocol,
                         SocketAddress& address);

int BindSocket(SocketHandle handle, const SocketAddress& address);
// The port an IPv4 socket is bound to.
int GetLocalPort(SocketHandle handle, int32_t& port);
int ListenOnSocket(SocketHandle handle, int32_t backlog);

// Blocks until a client connects; accepted then holds the new connection's socket.
int AcceptOnSocket(SocketHandle listening, SocketHandle& accepted, SocketAddress& peer);

// Blocks until at least one byte arrives and reads up to size bytes; received is 0 when the
// peer has ended the stream or the socket was shut down.
int ReceiveFromSocket(SocketHandle handle, void* buffer, size_t size, size_t& received);

// Waits at most milliseconds, or without a limit when milliseconds is negative, until one of the
// count sockets has something to receive: bytes, a client to accept, the end of the stream or a
// failure, each of which a receive or an accept then reports. ready[i] says whether socket i has.
int WaitToReceive(const SocketHandle* handles, bool* ready, size_t count, int32_t milliseconds);

// What an accept or a receive on a non-blocking socket answers when it would have to wait.
constexpr int WouldBlockError = 11;
// Makes accepts and receives on the socket answer WouldBlockError instead of waiting.
int SetNonBlocking(SocketHandle handle);

// Blocks until every byte is handed to the system. A peer that has gone away gives an error
// code, never a signal that would end the process.
int SendOnSocket(SocketHandle handle, const void* bytes, size_t size);

// Ends both directions; threads blocked in an accept or a receive on the socket return.
int ShutdownSocket(SocketHandle handle);

int CloseSocket(SocketHandle handle);

}  // namespace Platform
