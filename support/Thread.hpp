#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/Thread.hpp"

namespace Vorn {

using ThreadRoutine = Platform::ThreadRoutine;

// A named system thread that is created suspended and runs once its owner resumes it.
// Failures are reported through CheckPosixResult with the thread's name; only Initialize
// also returns false. Created, resumed, waited for and closed on its owner's thread.
class Thread {
public:
    static constexpr uint32_t MaxNameLength = 31;
    static constexpr size_t StackSize = 65536;

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() { Close(); }

    // Keeps the name (cut to its first 31 characters) and creates the thread, suspended, to
    // run routine(parameter). A thread already held is closed first.
    bool Initialize(ThreadRoutine routine, void* parameter, const char* name);
    void Resume();
    // Blocks until the routine has returned and gives its exit code; 0 when no thread is held.
    // A thread that was never resumed never returns.
    uint32_t WaitForCompletion();
    // True while a thread is held whose routine has not returned, suspended ones included.
    bool IsActive() const;
    // Gives up the thread: one that still runs goes on on its own, one never resumed ends
    // without running its routine.
    void Close();

private:
    char name[MaxNameLength + 1] = {};
    Platform::ThreadHandle handle = nullptr;
};

}  // namespace Vorn
