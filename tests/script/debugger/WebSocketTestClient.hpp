#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/LoopbackClient.hpp"

namespace Mivra {

using Vorn::BoundPort;

// A raw TCP client on 127.0.0.1 that speaks WebSocket by hand, so tests can send anything,
// well-formed or not. Every read gives up after ReadTimeoutSeconds, which only catches a hang: no
// test waits for a read to time out.
class WebSocketTestClient : public Vorn::LoopbackClient {
public:
    static constexpr int ReadTimeoutSeconds = 30;
    // The key of RFC 6455's sample handshake.
    static constexpr const char* SampleKey = "dGhlIHNhbXBsZSBub25jZQ==";

    struct Frame {
        int opcode = -1;
        std::string payload;
    };

    explicit WebSocketTestClient(uint16_t port) : LoopbackClient(port, ReadTimeoutSeconds) {}

    // Reads until the server's reply ends with an empty line; what came, or "" when the stream
    // ends or the read times out first.
    std::string ReceiveHandshakeReply();
    // Sends a valid upgrade request with SampleKey and answers the reply.
    std::string Handshake();

    // A masked client frame with FIN set.
    static std::string MaskedFrame(int opcode, std::string_view payload) { return RawFrame(0x80 | opcode, payload); }
    // A client frame whose first byte (FIN, reserved bits, opcode) is given whole, masked or not.
    static std::string RawFrame(int firstByte, std::string_view payload, bool masked = true);
    void SendFrame(int opcode, std::string_view payload) { Send(MaskedFrame(opcode, payload)); }
    // The next server frame; nothing when the stream ends or the read times out first.
    std::optional<Frame> ReceiveFrame();
    // Reads until the server ends the stream or resets it, and answers whether it did before the
    // time-out; received holds what came until then.
    bool ReceiveUntilEnd(std::string& received);
    // True when the server ends the stream, with no more bytes, before the time-out.
    bool WaitForEndOfStream();
};

}  // namespace Mivra
