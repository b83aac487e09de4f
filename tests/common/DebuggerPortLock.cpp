#include "DebuggerPortLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace TestSupport {

namespace {

// play_from_menu.py takes the same file.
constexpr const char* LockFileName = "quorrin-debugger-port.lock";

}  // namespace

DebuggerPortLock::DebuggerPortLock() {
    const std::string path = (std::filesystem::temp_directory_path() / LockFileName).string();
    file = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0) {
        throw std::runtime_error("cannot open " + path);
    }
    while (flock(file, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(file);
            throw std::runtime_error("cannot lock " + path);
        }
    }
}

DebuggerPortLock::~DebuggerPortLock() { close(file); }

}  // namespace TestSupport
