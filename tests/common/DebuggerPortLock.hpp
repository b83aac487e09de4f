#pragma once

#include <chrono>

namespace TestSupport {

// Held by every test that plays the game with its script debugger on 127.0.0.1:8006, for the
// whole game and its client. A debugger client connects to whichever game holds the port, so two
// such tests at once, of one test run or of two runs on this machine, would each meet the
// other's game. The lock is an flock on one file of the system's temporary folder, shared by
// every process on the machine and let go when its holder ends, however it ends. Taking it
// throws when another holder keeps it past TimeLimit.
class DebuggerPortLock {
public:
    static constexpr std::chrono::seconds TimeLimit{600};

    DebuggerPortLock();
    DebuggerPortLock(const DebuggerPortLock&) = delete;
    DebuggerPortLock& operator=(const DebuggerPortLock&) = delete;
    ~DebuggerPortLock();

private:
    int file;
};

}  // namespace TestSupport
