#include "platform/os/ModalBox.hpp"

#include <SDL.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Platform {
namespace {

// How often the waiting thread looks for a quit while a box is up.
constexpr uint32_t QuitCheckMilliseconds = 20;
// How long a quit waits for the box to close before the game goes on without it.
constexpr int QuitChecksBeforeGivingUp = 100;

// What the thread that shows a box shares with the thread that waits for it; held by both, as
// the waiting thread may give up on a box that does not close.
struct BoxState {
    std::atomic<pid_t> thread{0};
    std::atomic<bool> closed{false};
    std::atomic<bool> answered{false};
};

// Takes in the window's events and the signals that SDL turns into a quit, and tells whether a
// quit waits on the queue; it stays there for the game's loop.
bool IsQuitPending() {
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

// The processes that the thread has started. SDL shows a box in a process of its own (X11 forks
// one, Wayland runs a dialog program), so that closing the box is ending those.
std::vector<pid_t> ChildrenOf(pid_t thread) {
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; file >> child;) {
        children.push_back(child);
    }
    return children;
}

}  // namespace

bool ShowModalBox(const char* caption, const char* text) {
    if (IsQuitPending()) {
        return false;
    }
    const auto state = std::make_shared<BoxState>();
    // The box is shown on a thread of its own, so that this one can take in the window's events
    // and signals meanwhile.
    std::thread box([state, caption = std::string(caption), text = std::string(text)] {
        state->thread = static_cast<pid_t>(::syscall(SYS_gettid));
        state->answered = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
        state->closed = true;
    });
    int checksSinceQuit = 0;
    while (!state->closed) {
        if (checksSinceQuit > 0 || IsQuitPending()) {
            if (state->thread != 0) {
                for (pid_t child : ChildrenOf(state->thread)) {
                    ::kill(child, SIGTERM);
                }
            }
            if (++checksSinceQuit > QuitChecksBeforeGivingUp) {
                // A box that the process shows itself closes with the process.
                box.detach();
                return false;
            }
        }
        SDL_Delay(QuitCheckMilliseconds);
    }
    box.join();
    return state->answered && checksSinceQuit == 0;
}

}  // namespace Platform
