#pragma once

#include "engine/messages/Message.hpp"

class IEntity;

// A message to the chasing wall.
struct WallMessage : Message {
    // What the message asks of the wall.
    enum Subtype : int32_t {
        Start = 0,
        Stop = 1,
        SetStartDelay = 2,        // value: the delay
        ForgetGrabTarget = 3,     // entity: the target to take out of the grab table
        UnmarkGrabEntry = 5,      // slotIndex: the grab-table entry
        ReserveClaw = 6,          // entity: the trigger object
        PilotJoins = 7,           // entity: the pilot
        ReleaseHeld = 8,          // entity: the object to let go of
    };

    explicit WallMessage(Subtype subtype) : Message{WallMessageType}, subtype(subtype) {}

    int32_t subtype;
    IEntity* entity = nullptr;
    int32_t slotIndex = -1;
    float value = 0.0f;
};
