#include "engine/messages/DebugText.hpp"

#include "engine/messages/MessageDispatcher.hpp"
#include "platform/os/DebugOutput.hpp"

void SendDebugText(const char* text) {
    if (MessageDispatcher::Instance == nullptr) {
        return;
    }
    DebugTextMessage message(text);
    MessageDispatcher::Instance->Send(&message);
}

void WriteDebugNote(const std::string& text) {
    Platform::OutputDebugString("\n");
    Platform::OutputDebugString(text.c_str());
    Platform::OutputDebugString("\n\n");
}
