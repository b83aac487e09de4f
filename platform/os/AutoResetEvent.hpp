#pragma once

namespace Platform {

struct EventState;
// An auto-reset event held by its owner; null when none is held.
using EventHandle = EventState*;

// Makes an unsignalled auto-reset event: a signal lets exactly one wait return and is used up
// by it. Returns 0 and sets handle, or returns the system's error code and leaves handle null.
int CreateAutoResetEvent(EventHandle& handle);

// Signals the event; it stays signalled until one wait takes the signal or it is reset.
int SetEvent(EventHandle handle);
int ResetEvent(EventHandle handle);

// Blocks until the event is signalled, then leaves it unsignalled.
int WaitForEvent(EventHandle handle);

// Frees the event, which no thread may still wait on.
int CloseEvent(EventHandle handle);

}  // namespace Platform
