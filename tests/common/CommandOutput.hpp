#pragma once

#include <chrono>
#include <string>

namespace TestSupport {

// How long CommandOutput lets a command run.
constexpr std::chrono::seconds CommandTimeLimit{300};

// The text in single quotes for the shell, so that it reaches a command as one word unchanged.
std::string ShellQuoted(const std::string& text);

// Everything the shell command writes to its standard output. A command still running after
// CommandTimeLimit is stopped, with every process it started, and the output then ends with a
// line that says so.
std::string CommandOutput(const std::string& command);

}  // namespace TestSupport
