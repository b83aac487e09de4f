/*
 * Builds an auto-reset event from a mutex, a condition variable and a flag. Setting, resetting and
 * waiting all change the flag under the mutex, so a signal sent before the wait begins is kept for
 * it. Signals do not add up: two sets before a wait let only one wait return.
 */
#include "platform/os/AutoResetEvent.hpp"

#include <pthread.h>

namespace Platform {

struct EventState {
    pthread_mutex_t mutex;
    pthread_cond_t signalled;
    // Guarded by mutex; the wait that sees it set clears it.
    bool isSignalled = false;
};

namespace {

// Runs change on the event under its mutex and returns the first error met.
template <typename Change>
int Locked(EventState* event, Change change) {
    int error = pthread_mutex_lock(&event->mutex);
    if (error != 0) {
        return error;
    }
    // The unlock follows whatever change returns, so an error inside it does not leave the mutex
    // held.
    int changeError = change();
    error = pthread_mutex_unlock(&event->mutex);
    return changeError != 0 ? changeError : error;
}

}  // namespace

int CreateAutoResetEvent(EventHandle& handle) {
    handle = nullptr;
    auto* event = new EventState;
    int error = pthread_mutex_init(&event->mutex, nullptr);
    if (error != 0) {
        delete event;
        return error;
    }
    error = pthread_cond_init(&event->signalled, nullptr);
    if (error != 0) {
        // The mutex already exists here and must be destroyed before its memory is freed.
        pthread_mutex_destroy(&event->mutex);
        delete event;
        return error;
    }
    handle = event;
    return 0;
}

int SetEvent(EventHandle handle) {
    return Locked(handle, [handle] {
        handle->isSignalled = true;
        return pthread_cond_signal(&handle->signalled);
    });
}

int ResetEvent(EventHandle handle) {
    return Locked(handle, [handle] {
        handle->isSignalled = false;
        return 0;
    });
}

int WaitForEvent(EventHandle handle) {
    return Locked(handle, [handle] {
        // The wait releases the mutex while it sleeps and holds it again on return. It can return
        // without a signal, or after another thread has used the signal up, so the flag is tested
        // again each time.
        while (!handle->isSignalled) {
            int error = pthread_cond_wait(&handle->signalled, &handle->mutex);
            if (error != 0) {
                return error;
            }
        }
        handle->isSignalled = false;
        return 0;
    });
}

int CloseEvent(EventHandle handle) {
    int error = pthread_cond_destroy(&handle->signalled);
    int mutexError = pthread_mutex_destroy(&handle->mutex);
    // The memory goes even when a destroy call fails, so the handle is invalid whatever this
    // returns.
    delete handle;
    return error != 0 ? error : mutexError;
}

}  // namespace Platform
