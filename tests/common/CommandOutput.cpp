#include "common/CommandOutput.hpp"

#include <cstdio>

namespace TestSupport {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char character : text) {
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    }
    return quoted + "'";
}

// The command runs under coreutils' timeout in a process group of its own, which timeout ends as
// a whole.
std::string CommandOutput(const std::string& command) {
    const std::string limited = "timeout --kill-after=10 " + std::to_string(CommandTimeLimit.count()) + " /bin/sh -c " + ShellQuoted(command);
    const auto start = std::chrono::steady_clock::now();
    std::string output;
    if (FILE* pipe = popen(limited.c_str(), "r")) {
        char buffer[256];
        while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, count);
        }
        pclose(pipe);
    }
    if (std::chrono::steady_clock::now() - start >= CommandTimeLimit) {
        output += "\n[stopped after " + std::to_string(CommandTimeLimit.count()) + " s without ending: " + command + "]\n";
    }
    return output;
}

}  // namespace TestSupport
