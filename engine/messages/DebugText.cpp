#include "engine/DebugText.hpp"

#include "engine/MessageDispatcher.hpp"

void SendDebugText(const char* text) {
    if (MessageDispatcher::Instance == nullptr) {
        return;
    }
    DebugTextMessage message(text);
    MessageDispatcher::Instance->Send(&message);
}
