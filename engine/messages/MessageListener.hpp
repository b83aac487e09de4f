#pragma once

#include "engine/messages/Message.hpp"

// Receives the messages of the types it is registered for. A listener holds only plain
// pointers to the objects it serves and owns nothing.
class MessageListener {
public:
    virtual ~MessageListener() = default;
    virtual void OnMessage(const Message* message) = 0;
};
