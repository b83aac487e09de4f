#pragma once

#include "engine/messages/Message.hpp"

// A growing line of blocks placed a new block: the trigger it reached reports so through the
// sender's flag.
struct ProximityTriggerMessage : Message {
    // The directions in which a line grows.
    enum Direction : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

    ProximityTriggerMessage(bool* reached, int32_t direction) : Message{ProximityTriggerMessageType}, reached(reached), direction(direction) {}

    bool* reached;  // the sender's flag; a trigger that the block reached sets it
    int32_t direction;
    // The new block's position.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
