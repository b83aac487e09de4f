#pragma once

namespace Platform {

// The messages of the window procedure that the game acts on. Every other system event
// arrives as Other.
enum class WindowEventKind { Quit, Activate, Deactivate, Minimise, Restore, Other };

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Other;
};

// Receives every event that the pump dispatches to the game window.
using WindowProcedure = void (*)(const WindowEvent& event);

// Takes the next pending event off the queue; false when the queue is empty.
bool PeekWindowEvent(WindowEvent& event);

// Hands an event to the procedure of the open game window; nothing when there is none.
void DispatchWindowEvent(const WindowEvent& event);

// Puts a quit event on the queue, as closing the window does.
void PostQuitEvent();

// Takes in what has arrived for the queue (the window's close, and SIGTERM or SIGINT, which
// the system turns into a quit event) and tells whether a quit event waits on it. The event
// stays there for the frame loop's pump. For a loop that holds the game without pumping events,
// such as the script debugger's pause.
bool IsQuitPending();

}  // namespace Platform
