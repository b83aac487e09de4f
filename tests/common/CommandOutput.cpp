#include "common/CommandOutput.hpp"

#include <unistd.h>

#include <cerrno>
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
// a whole. The pipe is read past its stream: a read of the stream would hold the stream's lock
// while it waits for the command, and a flush of every stream on another thread, which capturing
// a test's output makes, would wait with it for as long as the command runs.
std::string CommandOutput(const std::string& command) {
    const std::string limited = "timeout --kill-after=10 " + std::to_string(CommandTimeLimit.count()) + " /bin/sh -c " + ShellQuoted(command);
    const auto start = std::chrono::steady_clock::now();
    std::string output;
    if (FILE* pipe = popen(limited.c_str(), "r")) {
        char buffer[256];
        for (;;) {
            const ssize_t count = read(fileno(pipe), buffer, sizeof buffer);
            if (count > 0) {
                output.append(buffer, static_cast<size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                break;
            }
        }
        pclose(pipe);
    }
    if (std::chrono::steady_clock::now() - start >= CommandTimeLimit) {
        output += "\n[stopped after " + std::to_string(CommandTimeLimit.count()) + " s without ending: " + command + "]\n";
    }
    return output;
}

}  // namespace TestSupport
