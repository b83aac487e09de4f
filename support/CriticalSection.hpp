#pragma once

#include "platform/os/RecursiveLock.hpp"

namespace Vorn {

// A lock for data shared between threads. The thread that holds it may enter again; it is
// free once every Enter has been matched by a Leave.
class CriticalSection {
public:
    void Enter() { lock.Enter(); }
    void Leave() { lock.Leave(); }

private:
    Platform::RecursiveLock lock;
};

}  // namespace Vorn
