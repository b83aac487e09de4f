/*
 * Turns SDL's events into the few kinds the game acts on and works directly on SDL's queue,
 * keeping no state of its own. PeekWindowEvent takes events off, PostQuitEvent adds one that a
 * later peek reads as Quit, and IsQuitPending only looks.
 */
#include "platform/window/WindowEvent.hpp"

#include <SDL.h>

namespace Platform {
namespace {

WindowEventKind KindOfWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return WindowEventKind::Activate;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return WindowEventKind::Deactivate;
    case SDL_WINDOWEVENT_MINIMIZED:
        return WindowEventKind::Minimise;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        return WindowEventKind::Restore;
    default:
        return WindowEventKind::Other;
    }
}

WindowEventKind KindOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return WindowEventKind::Quit;
    case SDL_WINDOWEVENT:
        return KindOfWindowEvent(event.window);
    default:
        return WindowEventKind::Other;
    }
}

}  // namespace

bool PeekWindowEvent(WindowEvent& event) {
    SDL_Event next;
    if (SDL_PollEvent(&next) == 0) {
        return false;
    }
    // Events the game does not act on still give true, as Other, so a loop that runs until false
    // empties the queue.
    event.kind = KindOf(next);
    return true;
}

void PostQuitEvent() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

bool IsQuitPending() {
    // SDL_HasEvent sees only what is already queued, so new arrivals are gathered first.
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

}  // namespace Platform
