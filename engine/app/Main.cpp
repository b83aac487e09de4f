#include "engine/app/Engine.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/os/Random.hpp"

#include <ctime>
#include <new>

namespace {

constexpr const char* GameTitle = "Quorrin";
constexpr int StartResolutionIndex = 4;  // 1600 x 900
constexpr bool StartFullscreen = true;

}  // namespace

// The game. It reads no command line.
int main() {
    Platform::srand(static_cast<unsigned int>(std::time(nullptr)));
    Engine* engine = new (std::nothrow) Engine(GameTitle, StartResolutionIndex, StartFullscreen, nullptr);
    if (engine == nullptr) {
        Platform::MessageBox(nullptr, "ERROR: MAIN SYSTEM COULD NOT BE ALLOCATED\n\n", nullptr, Platform::MB_OK);
        return 1;
    }
    if (engine->Initialize()) {
        engine->MainLoop();
    }
    engine->Shutdown();
    delete engine;
    return 0;
}
