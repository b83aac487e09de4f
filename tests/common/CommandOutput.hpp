#pragma once

#include <string>

namespace TestSupport {

// The text in single quotes for the shell, so that it reaches a command as one word unchanged.
std::string ShellQuoted(const std::string& text);

// Everything the shell command writes to its standard output.
std::string CommandOutput(const std::string& command);

}  // namespace TestSupport
