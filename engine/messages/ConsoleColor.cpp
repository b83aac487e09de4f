/*
 * Keeps the console's two colours between calls and packs them into one attribute, foreground in
 * the low four bits, background above.
 */
#include "engine/messages/ConsoleColor.hpp"

#include "platform/os/ConsoleColour.hpp"

#include <cstdint>

namespace {

int currentForeground = 0;
int currentBackground = 0;

}  // namespace

void SetConsoleColor(int foreground) {
    if (foreground == currentBackground) {
        return;
    }
    currentForeground = foreground;
    Platform::SetConsoleTextAttribute(static_cast<uint16_t>(currentForeground | (currentBackground << 4)));
}
