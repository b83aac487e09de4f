#pragma once

#include <cstdint>

// The message types; each has its own record, which begins with the type.
enum MessageType : int32_t {
    GamepadMessageType = 0,
    KeyboardMessageType = 1,
    DebugTextMessageType = 4,
    WallMessageType = 6,
    PlayerTriggerMessageType = 7,
    MenuMessageType = 8,
    ProximityTriggerMessageType = 10,
    DestroyMessageType = 11,
    MessageTypeCount = 12,
};

// The common beginning of every message record. A record lives on its sender's stack while it
// is sent; listeners cast it to the record of the type they registered for.
struct Message {
    int32_t type;
};
