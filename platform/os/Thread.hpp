#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// The entry point of a thread; what it returns becomes the thread's exit code.
using ThreadRoutine = uint32_t (*)(void* parameter);

struct ThreadState;
// A thread held by its owner; null when none is held.
using ThreadHandle = ThreadState*;

// Starts a thread that waits, before it calls routine(parameter), until ResumeThread lets it
// go. The stack holds stackSize bytes, or the system's minimum when that is larger. Returns 0
// and sets handle, or returns the system's error code and leaves handle null.
int CreateSuspendedThread(ThreadRoutine routine, void* parameter, size_t stackSize, ThreadHandle& handle);

// Lets a suspended thread run its routine; resuming a thread that already runs does nothing.
int ResumeThread(ThreadHandle handle);

// Blocks until the thread's routine has returned and gives its exit code. Waiting again on
// the same handle gives the same code at once.
int WaitForThread(ThreadHandle handle, uint32_t& exitCode);

// False once the routine has returned.
bool IsThreadActive(ThreadHandle handle);

// Gives up the handle, which must not be used again. A thread that still runs goes on
// running on its own; one that was never resumed ends without calling its routine.
int CloseThread(ThreadHandle handle);

// Names the thread for debuggers and system tools. The system keeps 15 characters, so
// longer names are cut to their first 15.
int SetThreadName(ThreadHandle handle, const char* name);

}  // namespace Platform
