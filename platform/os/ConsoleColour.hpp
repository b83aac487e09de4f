#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// A console text attribute has the Windows layout: the foreground colour in bits 0-3 and the
// background colour in bits 4-7, each made of 1 blue, 2 green, 4 red and 8 bright.

// The terminal escape sequence that selects the attribute's colours. A black background
// (0) selects the terminal's own background, which is what a console's black is there.
std::string ConsoleColourSequence(uint16_t attribute);

// Sets the colour of the text written to standard output from now on. Writes the escape
// sequence only when standard output is a terminal, so redirected output stays plain.
void SetConsoleTextAttribute(uint16_t attribute);

}  // namespace Platform
