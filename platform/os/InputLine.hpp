#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// Like std::fgets on standard input, but a wait that can be given up: reads at most maxBytes
// bytes into line, up to and including the next LF. While no input is there, giveUp is asked
// every few milliseconds whether to stop waiting; line then holds what came so far. Returns
// false at the end of the input or on an error with nothing read, and when giveUp stopped the
// wait. Standard input is read past the C library's buffer, so nothing else may read it through
// stdin.
bool ReadInputLine(std::string& line, size_t maxBytes, bool (*giveUp)());

}  // namespace Platform
