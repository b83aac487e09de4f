#include "platform/os/Thread.hpp"

#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace Platform {

// Shared by the owner and the thread; whichever lets go of it last frees it, so a closed
// thread that still runs keeps what it reads.
struct ThreadState {
    pthread_t thread{};
    ThreadRoutine routine = nullptr;
    void* parameter = nullptr;
    // Posted once, by ResumeThread or by CloseThread; the thread waits on it before anything.
    sem_t gate{};
    // Set by the owner before the gate opens: false lets the thread end without its routine.
    bool runRequested = false;
    bool gateOpened = false;
    bool joined = false;
    // Written by the thread before it sets ended.
    uint32_t exitCode = 0;
    std::atomic<bool> ended{false};
    std::atomic<int> references{2};
};

namespace {

constexpr size_t MaxThreadNameLength = 15;

void Release(ThreadState* state) {
    if (state->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        sem_destroy(&state->gate);
        delete state;
    }
}

void* RunThread(void* argument) {
    auto* state = static_cast<ThreadState*>(argument);
    while (sem_wait(&state->gate) != 0) {
    }
    if (state->runRequested) {
        state->exitCode = state->routine(state->parameter);
    }
    state->ended.store(true, std::memory_order_release);
    Release(state);
    return nullptr;
}

size_t MinimumStackSize() {
    long minimum = sysconf(_SC_THREAD_STACK_MIN);
    return minimum > 0 ? static_cast<size_t>(minimum) : PTHREAD_STACK_MIN;
}

int OpenGate(ThreadState* state, bool run) {
    state->runRequested = run;
    state->gateOpened = true;
    return sem_post(&state->gate) == 0 ? 0 : errno;
}

}  // namespace

int CreateSuspendedThread(ThreadRoutine routine, void* parameter, size_t stackSize, ThreadHandle& handle) {
    handle = nullptr;
    auto* state = new ThreadState;
    state->routine = routine;
    state->parameter = parameter;
    if (sem_init(&state->gate, 0, 0) != 0) {
        int error = errno;
        delete state;
        return error;
    }

    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error == 0) {
        error = pthread_attr_setstacksize(&attributes, std::max(stackSize, MinimumStackSize()));
        if (error == 0) {
            error = pthread_create(&state->thread, &attributes, RunThread, state);
        }
        pthread_attr_destroy(&attributes);
    }
    if (error != 0) {
        sem_destroy(&state->gate);
        delete state;
        return error;
    }
    handle = state;
    return 0;
}

int ResumeThread(ThreadHandle handle) {
    return handle->gateOpened ? 0 : OpenGate(handle, true);
}

int WaitForThread(ThreadHandle handle, uint32_t& exitCode) {
    if (!handle->joined) {
        int error = pthread_join(handle->thread, nullptr);
        if (error != 0) {
            return error;
        }
        handle->joined = true;
    }
    exitCode = handle->exitCode;
    return 0;
}

bool IsThreadActive(ThreadHandle handle) {
    return !handle->ended.load(std::memory_order_acquire);
}

int CloseThread(ThreadHandle handle) {
    int error = 0;
    if (!handle->joined) {
        if (!handle->gateOpened) {
            error = OpenGate(handle, false);
        }
        int detachError = pthread_detach(handle->thread);
        if (error == 0) {
            error = detachError;
        }
    }
    Release(handle);
    return error;
}

int SetThreadName(ThreadHandle handle, const char* name) {
    char shortName[MaxThreadNameLength + 1] = {};
    std::strncpy(shortName, name, MaxThreadNameLength);
    return pthread_setname_np(handle->thread, shortName);
}

}  // namespace Platform
