#pragma once

#include "common/GamePlayback.hpp"
#include "common/HeadlessGame.hpp"
#include "common/ScratchFolder.hpp"
#include "engine/app/GameState.hpp"
#include "platform/window/WindowEvent.hpp"

#include <filesystem>
#include <functional>
#include <string>

class Engine;

namespace ObjectKiller {

// A copy of the game's assets whose scripts include the class Killer (fixtures/Killer.mv), and
// whose level's camera carries a Killer that destroys the first object named target at its
// update number when, as a script of a modder would.
class KillerFolder {
public:
    KillerFolder(const std::string& level, const std::string& target, int when) : folder("killer") {
        namespace fs = std::filesystem;
        fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
        fs::copy(fs::absolute("tests/gameplay/game/fixtures/Killer.mv"), folder.Path() / "Assets/Scripts/Killer.mv");
        const std::string scripts = TestSupport::ReadFile(folder.Path() / "Assets/Scripts/ScriptFiles.txt");
        folder.Write("Assets/Scripts/ScriptFiles.txt", scripts + "Killer.mv\n");
        const std::string dataFile = "Assets/DataFiles/" + level + ".data";
        std::string data = TestSupport::ReadFile(folder.Path() / dataFile);
        const std::string cameraInfo = "string name = \"Camera\",\n},\n";
        data.insert(data.find(cameraInfo) + cameraInfo.size(),
                    "Killer \n{\nstring Target = \"" + target + "\",\nint When = " + std::to_string(when) + ",\n},\n");
        folder.Write(dataFile, data);
    }

    const TestSupport::ScratchFolder& Folder() const { return folder; }

private:
    TestSupport::ScratchFolder folder;
};

// Plays the level headless in the folder for the number of frames; onFrameEnd sees the game at
// the end of each frame, numbered from 1. What the game printed is captured.
inline TestSupport::GameOutput PlayLevel(const TestSupport::ScratchFolder& folder, const std::string& level, int frames,
                                         const std::function<void(Engine&, int frame)>& onFrameEnd = {}) {
    TestSupport::WorkingDirectory inFolder(folder.Path());
    return TestSupport::PlayHeadlessGame(GameplayState, level, [&](Engine& engine, int frame) {
        if (onFrameEnd) {
            onFrameEnd(engine, frame);
        }
        if (frame == frames) {
            Platform::PostQuitEvent();
        }
    });
}

// The line the killer prints when it strikes.
inline std::string Struck(const std::string& target, bool found) {
    return "killer: destroying " + target + " found " + (found ? "true" : "false") + "\n";
}

}  // namespace ObjectKiller
