#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorn {

// A plain TCP client on 127.0.0.1, the other end of the sockets under test.
class LoopbackClient {
public:
    // Connects at once; IsConnected tells whether that worked.
    explicit LoopbackClient(uint16_t port);
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;
    ~LoopbackClient() { Close(); }

    bool IsConnected() const { return descriptor >= 0; }
    void Send(std::string_view bytes);
    // Reads until count bytes have come or the stream ends.
    std::string Receive(size_t count);
    void Close();

private:
    int descriptor = -1;
};

// The port a socket is bound to.
uint16_t BoundPort(int socketHandle);
bool HasNoDelay(int socketHandle);

}  // namespace Vorn
