/*
 * Runs TCP sockets over the platform layer, turning its error codes into a Status that stays
 * failed. Listen opens a handle, resolves the address, then binds and listens only while the
 * status is clear. Accept fills another Socket's handle, and Receive and Send then work on that
 * one. Close resets the handle, so closing twice does nothing the second time.
 */
#include "support/Socket.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/os/ErrorText.hpp"

namespace Vorn {

namespace {

constexpr size_t ErrorTextSize = 1024;

// Resolver codes have a text function of their own, so they cannot go through Record.
void SetResolverError(Status& status, int code) {
    char text[ErrorTextSize] = {};
    Platform::FormatResolverErrorText(code, text, sizeof text);
    status.failed = true;
    status.message = String(text);
    status.errorCode = code;
}

// Records a failed call in status; a successful one leaves it alone.
void Record(Status& status, int error) {
    if (error != 0) {
        status.SetWinsockError(error);
    }
}

}  // namespace

void Status::SetWinsockError(int32_t code) {
    char text[ErrorTextSize] = {};
    Platform::FormatErrorText(code, text, sizeof text);
    failed = true;
    message = String(text);
    errorCode = code;
}

// Shutdown comes first because it does nothing once Close has reset the handle. Failures land in a
// local Status, since a destructor has no caller to report to.
Socket::~Socket() {
    Status dropped;
    Shutdown(dropped);
    Close(dropped);
}

void Socket::Listen(Status& status, int32_t port, const char* host) {
    // A failure here, or a status that arrives failed, does not stop the open and the resolving
    // below, but it skips bind and listen, and the new socket is closed at the end.
    Close(status);

    addressFamily = Platform::AddressFamilyIPv4;
    socketType = Platform::StreamSocket;
    protocol = Platform::TcpProtocol;
    int error = Platform::OpenSocket(addressFamily, socketType, protocol, handle);
    Record(status, error);
    if (error == 0) {
        Platform::SetNoDelay(handle);
        Platform::SetReuseAddress(handle);
    }

    Platform::SocketAddress address;
    ResolveAddress(status, address, host, port, addressFamily, socketType);
    if (!status.failed) {
        Record(status, Platform::BindSocket(handle, address));
    }
    if (!status.failed) {
        Record(status, Platform::ListenOnSocket(handle, ListenBacklog));
    }

    // A socket that cannot listen is no use to anyone; its close failure would only hide why.
    if (status.failed && IsOpen()) {
        Platform::CloseSocket(handle);
        handle = Platform::InvalidSocket;
    }
}

int32_t Socket::LocalPort() const {
    int32_t port = 0;
    if (IsOpen()) Platform::GetLocalPort(handle, port);
    return port;
}

void Socket::ResolveAddress(Status& status, Platform::SocketAddress& address, const char* host, int32_t port,
                            int32_t family, int32_t socketType) {
    // The longest 32-bit value, -2147483648, takes 11 characters and a NUL, so 16 bytes hold any
    // port argument.
    char service[16];
    std::snprintf(service, sizeof service, "%d", port);
    address = Platform::SocketAddress{};
    int result = Platform::ResolveListenAddress(host, service, family, socketType, Platform::TcpProtocol, address);
    if (result != 0) {
        SetResolverError(status, result);
    }
}

void Socket::Accept(Status& status, Socket& client, Platform::SocketAddress& peer) {
    int error = Platform::AcceptOnSocket(handle, client.handle, peer);
    Record(status, error);
    if (error == 0) {
        client.addressFamily = addressFamily;
        client.socketType = socketType;
        client.protocol = protocol;
    }
}

uint32_t Socket::Receive(Status& status, void* buffer, uint32_t size) {
    size_t received = 0;
    Record(status, Platform::ReceiveFromSocket(handle, buffer, size, received));
    return static_cast<uint32_t>(received);
}

bool Socket::WaitToReceive(Status& status, const Socket* const* sockets, bool* ready, uint32_t count,
                           int32_t milliseconds) {
    // Gathered in the order of sockets, so that ready[i] answers for sockets[i].
    std::vector<Platform::SocketHandle> handles(count);
    for (uint32_t i = 0; i < count; ++i) {
        handles[i] = sockets[i]->handle;
    }
    Record(status, Platform::WaitToReceive(handles.data(), ready, count, milliseconds));
    return std::any_of(ready, ready + count, [](bool one) { return one; });
}

void Socket::SetNonBlocking(Status& status) {
    Record(status, Platform::SetNonBlocking(handle));
}

void Socket::Send(Status& status, const void* bytes, uint32_t size) {
    Record(status, Platform::SendOnSocket(handle, bytes, size));
}

void Socket::Shutdown(Status& status) {
    if (IsOpen()) {
        Record(status, Platform::ShutdownSocket(handle));
    }
}

void Socket::Close(Status& status) {
    if (IsOpen()) {
        Record(status, Platform::CloseSocket(handle));
        // Reset even when the close reports a failure, so that the destructor does not close the
        // same handle again.
        handle = Platform::InvalidSocket;
    }
}

}  // namespace Vorn
