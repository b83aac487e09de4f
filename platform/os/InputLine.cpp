#include "platform/os/InputLine.hpp"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace Platform {

namespace {

// How long one wait for input lasts before giveUp is asked again.
constexpr int WaitSliceMilliseconds = 50;

// Waits until standard input can be read or giveUp says to stop: false in the second case.
bool AwaitInput(bool (*giveUp)()) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (!giveUp()) {
        const int ready = poll(&input, 1, WaitSliceMilliseconds);
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ReadInputLine(std::string& line, size_t maxBytes, bool (*giveUp)()) {
    line.clear();
    // One byte at a time, so that nothing after the line end is taken from the next read.
    while (line.size() < maxBytes) {
        if (!AwaitInput(giveUp)) {
            return false;
        }
        char byte = '\0';
        const ssize_t read = ::read(STDIN_FILENO, &byte, 1);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            return !line.empty();
        }
        line += byte;
        if (byte == '\n') {
            break;
        }
    }
    return true;
}

}  // namespace Platform
