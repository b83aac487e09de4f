/*
 * Makes processes take turns through an exclusive flock on one shared file. The constructor tries
 * without blocking, every 200 ms, so that it can give up at its deadline. The open descriptor
 * carries the lock until the destructor closes it.
 */
#include "DebuggerPortLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace TestSupport {

namespace {

// play_from_menu.py takes the same file.
constexpr const char* LockFileName = "quorrin-debugger-port.lock";

}  // namespace

DebuggerPortLock::DebuggerPortLock() {
    const std::string path = (std::filesystem::temp_directory_path() / LockFileName).string();
    // Close-on-exec keeps a program started meanwhile from inheriting the descriptor, which would
    // hold the lock after this object is gone.
    file = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0) {
        throw std::runtime_error("cannot open " + path);
    }
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
    while (flock(file, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // The destructor does not run when the constructor throws, so the descriptor is closed
            // here.
            close(file);
            throw std::runtime_error("cannot lock " + path);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            close(file);
            throw std::runtime_error("waited " + std::to_string(TimeLimit.count()) + " s for the debugger port's turn: another program kept " +
                                     path + " locked");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

DebuggerPortLock::~DebuggerPortLock() { close(file); }

}  // namespace TestSupport
