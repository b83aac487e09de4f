/*
 * Turns a console attribute into a terminal escape sequence and writes it when standard output is
 * a terminal. Red and blue have swapped bit values in the two numberings, so the colour bits are
 * mapped one by one, while the bright bit picks a different base code.
 */
#include "platform/os/ConsoleColour.hpp"

#include <unistd.h>

#include <cstdio>

namespace Platform {
namespace {

constexpr uint16_t Blue = 1;
constexpr uint16_t Green = 2;
constexpr uint16_t Red = 4;
constexpr uint16_t Bright = 8;

constexpr int Foreground = 30;
constexpr int BrightForeground = 90;
constexpr int Background = 40;
constexpr int BrightBackground = 100;
constexpr int DefaultBackground = 49;

// Terminal colours number red 1, green 2 and blue 4.
int TerminalColour(uint16_t colour) {
    return ((colour & Red) != 0 ? 1 : 0) | ((colour & Green) != 0 ? 2 : 0) | ((colour & Blue) != 0 ? 4 : 0);
}

int ColourCode(uint16_t colour, int base, int brightBase) {
    return ((colour & Bright) != 0 ? brightBase : base) + TerminalColour(colour);
}

}  // namespace

// For 0x1C the foreground 12 is bright red, 90 + 1, and the background 1 is blue, 40 + 4, which
// gives the codes 91;44.
std::string ConsoleColourSequence(uint16_t attribute) {
    const uint16_t foreground = attribute & 0x0F;
    const uint16_t background = (attribute >> 4) & 0x0F;
    // Only 0 selects the default; 8, bright black, still gives 100.
    const int backgroundCode = background == 0 ? DefaultBackground : ColourCode(background, Background, BrightBackground);
    return "\x1b[" + std::to_string(ColourCode(foreground, Foreground, BrightForeground)) + ";" + std::to_string(backgroundCode) + "m";
}

void SetConsoleTextAttribute(uint16_t attribute) {
    if (isatty(fileno(stdout)) == 0) {
        return;
    }
    // Going through stdout's buffer keeps the sequence in order with text printed there before and
    // after it.
    std::fputs(ConsoleColourSequence(attribute).c_str(), stdout);
}

}  // namespace Platform
