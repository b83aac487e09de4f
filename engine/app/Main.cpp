#include "engine/app/Engine.hpp"
#include "platform/os/MemoryUse.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/os/Random.hpp"

#include <cstdio>
#include <ctime>
#include <new>

namespace {

constexpr const char* GameTitle = "Quorrin";
constexpr int StartResolutionIndex = 4;  // 1600 x 900
constexpr bool StartFullscreen = true;

// The status of a game whose start-up failed, or that could not load a level it cannot go on
// without, after its message.
constexpr int StartUpFailed = 1;

}  // namespace

// The game. It reads no command line. What it writes on standard output (its start-up lines and
// the scripts' console) goes out line by line, also into a file or a pipe.
int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    Platform::KeepFreedMemory();
    Platform::srand(static_cast<unsigned int>(std::time(nullptr)));
    Engine* engine = new (std::nothrow) Engine(GameTitle, StartResolutionIndex, StartFullscreen, nullptr);
    if (engine == nullptr) {
        Platform::MessageBox(nullptr, "ERROR: MAIN SYSTEM COULD NOT BE ALLOCATED\n\n", nullptr, Platform::MB_OK);
        return StartUpFailed;
    }
    const bool played = engine->Initialize() && engine->MainLoop();
    engine->Shutdown();
    delete engine;
    return played ? 0 : StartUpFailed;
}
