#include "platform/os/ModalBox.hpp"

#include <SDL.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

namespace Platform {
namespace {

// How often the waiting thread looks for a quit while a box is up.
constexpr uint32_t QuitCheckMilliseconds = 20;
// How long a quit waits for the box to close before the game goes on without it.
constexpr int QuitChecksBeforeGivingUp = 100;

// What the thread that shows a box shares with the thread that waits for it; held by both, as
// the waiting thread may give up on a box that does not close.
struct BoxState {
    std::atomic<bool> closed{false};
    std::atomic<bool> answered{false};
};

// Takes in the window's events and the signals that SDL turns into a quit, and tells whether a
// quit waits on the queue; it stays there for the game's loop.
bool IsQuitPending() {
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

// The processes this one has started. SDL shows a box in a process of its own (X11 forks one,
// Wayland runs a dialog program), so that closing the box is ending the processes started while it
// is up.
std::set<pid_t> Children() {
    std::set<pid_t> children;
    const pid_t self = ::getpid();
    std::error_code unreadable;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc", unreadable)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // "pid (command) state ppid ...": the command may hold blanks, so the fields are read
        // after its ')'.
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        std::getline(file, stat);
        const size_t commandEnd = stat.rfind(')');
        if (commandEnd == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat.substr(commandEnd + 1));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == self) {
            children.insert(static_cast<pid_t>(std::stol(name)));
        }
    }
    return children;
}

// Ends the processes started since the box went up; a forked copy of the game keeps SDL's
// handlers of SIGTERM and SIGINT, which only note the signal, so they are killed.
void EndBoxProcesses(const std::set<pid_t>& before) {
    for (pid_t child : Children()) {
        if (before.count(child) == 0) {
            ::kill(child, SIGKILL);
        }
    }
}

}  // namespace

bool ShowModalBox(const char* caption, const char* text) {
    if (IsQuitPending()) {
        return false;
    }
    const std::set<pid_t> childrenBefore = Children();
    const auto state = std::make_shared<BoxState>();
    // The box is shown on a thread of its own, so that this one can take in the window's events
    // and signals meanwhile.
    std::thread box([state, caption = std::string(caption), text = std::string(text)] {
        state->answered = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
        state->closed = true;
    });
    int checksSinceQuit = 0;
    while (!state->closed) {
        if (checksSinceQuit > 0 || IsQuitPending()) {
            EndBoxProcesses(childrenBefore);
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
