#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vorn {

// A plain TCP client on 127.0.0.1, the other end of the sockets under test.
class LoopbackClient {
public:
    // Connects at once; IsConnected tells whether that worked. Every read gives up after the
    // read time-out (in seconds) instead of waiting for ever.
    explicit LoopbackClient(uint16_t port, int readTimeoutSeconds = 30);
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;
    ~LoopbackClient() { Close(); }

    bool IsConnected() const { return descriptor >= 0; }
    void Send(std::string_view bytes);
    // Reads until count bytes have come, the stream ends or a read times out.
    std::string Receive(size_t count);
    // Ends the client's sending direction, as a client does that has nothing more to say.
    void EndSending();
    // Closes abruptly: the server's next read fails with "connection reset".
    void Reset();
    void Close();

protected:
    int Descriptor() const { return descriptor; }

private:
    int descriptor = -1;
};

// The port a socket is bound to.
uint16_t BoundPort(int socketHandle);
bool HasNoDelay(int socketHandle);

}  // namespace Vorn
