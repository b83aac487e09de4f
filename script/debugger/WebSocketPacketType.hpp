#pragma once

#include <cstdint>

namespace Mivra {

// The opcode of a WebSocket frame, or None when no frame could be read.
enum class WebSocketPacketType : int32_t {
    // The socket failed or the peer ended the stream before a whole frame arrived.
    None = -1,
    Continuation = 0,
    Text = 1,
    Binary = 2,
    Close = 8,
    Ping = 9,
    Pong = 10,
};

}  // namespace Mivra
