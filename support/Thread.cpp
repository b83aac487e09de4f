/*
 * Wraps a platform thread handle, where null means that no thread is held. Initialize stores the
 * name and a suspended thread, Resume lets it run, and Close drops the handle, after which
 * resuming and waiting do nothing.
 */
#include "support/Thread.hpp"

#include <cstring>

#include "support/ErrorReporting.hpp"

namespace Vorn {

bool Thread::Initialize(ThreadRoutine routine, void* parameter, const char* threadName) {
    // Comes before the name is overwritten, because a failed close is reported under the old
    // thread's name.
    Close();
    std::memset(name, 0, sizeof name);
    // Copies at most 31 bytes, so the last zero from memset still ends a cut name.
    std::strncpy(name, threadName, MaxNameLength);

    int error = Platform::CreateSuspendedThread(routine, parameter, StackSize, handle);
    if (error != 0) {
        CheckPosixResult(error, "Failed to create thread named %s", name);
        handle = nullptr;
        return false;
    }
    Platform::SetThreadName(handle, name);
    return true;
}

void Thread::Resume() {
    if (handle != nullptr) {
        CheckPosixResult(Platform::ResumeThread(handle), "Failed to resume thread. Thread name: %s", name);
    }
}

uint32_t Thread::WaitForCompletion() {
    uint32_t exitCode = 0;
    if (handle != nullptr) {
        Platform::WaitForThread(handle, exitCode);
    }
    return exitCode;
}

bool Thread::IsActive() const {
    return handle != nullptr && Platform::IsThreadActive(handle);
}

void Thread::Close() {
    if (handle != nullptr) {
        CheckPosixResult(Platform::CloseThread(handle), "Failed to close thread handle. Thread name: %s", name);
        handle = nullptr;
    }
}

}  // namespace Vorn
