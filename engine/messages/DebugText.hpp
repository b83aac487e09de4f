#pragma once

#include "engine/messages/DebugNote.hpp"
#include "engine/messages/Message.hpp"

#include <string>

// Debug text on its way to the debugger's output.
struct DebugTextMessage : Message {
    explicit DebugTextMessage(std::string text) : Message{DebugTextMessageType}, text(std::move(text)) {}

    std::string text;
};

// Sends text as a debug-text message, when the dispatcher exists.
void SendDebugText(const char* text);
