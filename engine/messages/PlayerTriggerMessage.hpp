#pragma once

#include "engine/messages/Message.hpp"

// A player interacted at a position.
struct PlayerTriggerMessage : Message {
    PlayerTriggerMessage(float x, float y, float z) : Message{PlayerTriggerMessageType}, x(x), y(y), z(z) {}

    float x;
    float y;
    float z;
};
