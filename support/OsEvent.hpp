#pragma once

#include "platform/os/AutoResetEvent.hpp"

namespace Vorn {

// An auto-reset event: one signal lets exactly one wait return and is used up by it.
// Failures are reported through CheckPosixResult and the caller goes on. Created, closed and
// destroyed on its owner's thread, after every thread that waits on it has ended.
class OsEvent {
public:
    OsEvent() = default;
    OsEvent(const OsEvent&) = delete;
    OsEvent& operator=(const OsEvent&) = delete;
    ~OsEvent() { Close(); }

    // Makes the event, unsignalled; an event already held is closed first.
    void Create();
    // Signalling or resetting with no event held fails like a call on an invalid handle.
    void Signal();
    void Reset();
    // Blocks until the event is signalled; returns at once when no event is held.
    void Wait();
    void Close();

private:
    Platform::EventHandle handle = nullptr;
};

}  // namespace Vorn
