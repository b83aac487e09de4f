#pragma once

#include "engine/messages/MessageListener.hpp"

// Writes debug-text messages to the debugger's output.
class ConsoleDebug : public MessageListener {
public:
    void OnMessage(const Message* message) override;
};
