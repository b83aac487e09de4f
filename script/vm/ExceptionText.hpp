#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Mivra {

class Exception;
class StackTrace;

// One line per trace entry, oldest first, each the entry's location in the style (0, 1 or 2)
// followed by a newline; any other style gives empty lines.
Vorn::String FormatStackTrace(const StackTrace& trace, int32_t style);

// What is printed for an unhandled exception: the banner line, the trace lines in the style,
// the message line unless the message is empty, and the closing line.
Vorn::String ExceptionText(const Exception& exception, int32_t style);

}  // namespace Mivra
