/*
 * Writes the text straight to the debug output, bypassing the message dispatcher.
 */
#include "engine/messages/DebugNote.hpp"

#include "platform/os/DebugOutput.hpp"

void WriteDebugNote(const std::string& text) {
    Platform::OutputDebugString("\n");
    Platform::OutputDebugString(text.c_str());
    Platform::OutputDebugString("\n\n");
}
