/*
 * Wraps text in a stack-held message, which Send delivers before this function returns.
 */
#include "engine/messages/DebugText.hpp"

#include "engine/messages/MessageDispatcher.hpp"

void SendDebugText(const char* text) {
    if (MessageDispatcher::Instance == nullptr) {
        return;
    }
    DebugTextMessage message(text);
    MessageDispatcher::Instance->Send(&message);
}
