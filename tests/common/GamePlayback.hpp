#pragma once

#include "common/ScratchFolder.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/GameState.hpp"
#include "platform/os/MessageBox.hpp"

#include <string>

namespace TestSupport {

// Switches the setting "Playback Input" on in the settings file of the game folder, as a tester
// does to play recordings back.
inline void SwitchOnPlayback(const ScratchFolder& folder) {
    std::string settings = ReadFile(folder.Path() / "Assets/settings.json");
    const std::string off = "\"Playback Input\": false";
    settings.replace(settings.find(off), off.size(), "\"Playback Input\": true");
    folder.Write("Assets/settings.json", settings);
}

// Runs the engine's frame loop until the game quits, shuts the engine down and leaves the
// process-wide game state and the message boxes as a test found them.
inline void RunGameToEnd(Engine& engine) {
    engine.MainLoop();
    engine.Shutdown();
    Platform::SetMessageBoxSink(nullptr);
    GameState = MenuState;
    Paused = false;
}

}  // namespace TestSupport
