#pragma once

#include <mutex>

namespace Platform {

// A lock that the thread holding it may take again; it is free once every Enter has been
// matched by a Leave.
class RecursiveLock {
public:
    void Enter() { mutex.lock(); }
    void Leave() { mutex.unlock(); }

private:
    std::recursive_mutex mutex;
};

}  // namespace Platform
