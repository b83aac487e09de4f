/*
 * Passes a debug-text message's text on to WriteDebugNote; an empty text prints an error line on
 * stdout instead.
 */
#include "engine/messages/ConsoleDebug.hpp"

#include "engine/messages/DebugText.hpp"

#include <cstdio>

void ConsoleDebug::OnMessage(const Message* message) {
    const std::string& text = static_cast<const DebugTextMessage*>(message)->text;
    if (text.empty()) {
        std::fputs("ERROR WRONG MESSAGE TYPE SENT TO DEBUG\n", stdout);
        return;
    }
    WriteDebugNote(text);
}
