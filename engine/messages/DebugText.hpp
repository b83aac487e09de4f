#pragma once

#include "engine/messages/Message.hpp"

#include <string>

// Debug text on its way to the debugger's output.
struct DebugTextMessage : Message {
    explicit DebugTextMessage(std::string text) : Message{DebugTextMessageType}, text(std::move(text)) {}

    std::string text;
};

// Sends text as a debug-text message, when the dispatcher exists.
void SendDebugText(const char* text);

// Writes text to the debug output at once, framed as debug-text messages are: for notes that
// must reach a script's writer in every level and while paused, when no debug-text listener may
// be registered.
void WriteDebugNote(const std::string& text);
