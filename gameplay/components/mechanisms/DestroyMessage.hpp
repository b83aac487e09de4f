#pragma once

#include "engine/messages/Message.hpp"

// Tells every object that is destroyed on activation to go: the record carries nothing else.
struct DestroyMessage : Message {
    DestroyMessage() : Message{DestroyMessageType} {}
};
