/*
 * Builds a scratch copy of the game's assets, plays the level "Scripted" in it and trims what the
 * run printed. A GameFolder must exist before RunGame, whose Output then goes to
 * PrintedAfterStartUp for comparison.
 */
#include "ScriptGame.hpp"

#include "common/GamePlayback.hpp"
#include "engine/app/GameState.hpp"
#include "platform/window/WindowEvent.hpp"

#include <sstream>

namespace ScriptTest {

namespace fs = std::filesystem;

GameFolder::GameFolder() : folder("scripting") {
    fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
    // Copied second and overwriting, so the fixture wins where both trees hold the same file;
    // without the overwrite option the copy would throw there.
    fs::copy(fs::absolute("tests/scripting/fixtures/Assets"), folder.Path() / "Assets",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string master = TestSupport::ReadFile(folder.Path() / "Assets/master.json");
    const std::string levels = "\"levels\": [";
    // The entry goes in front of the existing levels and ends in a comma, so the list must already
    // hold one.
    master.insert(master.find(levels) + levels.size(), "\n\t{\n\t\t\"name\": \"Scripted\",\n\t\t\"path\": \"Assets\\\\Levels\\\\Scripted.json\"\n\t},");
    Write("Assets/master.json", master);
}

Output RunGame(const GameFolder& folder, int frames, const std::function<void(Engine& engine, int frame)>& onFrameEnd) {
    TestSupport::WorkingDirectory inFolder(folder.Path());
    return TestSupport::PlayHeadlessGame(GameplayState, "Scripted", [&](Engine& engine, int frame) {
        if (onFrameEnd) {
            onFrameEnd(engine, frame);
        }
        // Comes after onFrameEnd, so the callback also sees the last frame.
        if (frame == frames) {
            Platform::PostQuitEvent();
        }
    });
}

Printed PrintedAfterStartUp(const Output& output) {
    const std::string started = "System Initialized that was tough ^_^' \n";
    const size_t begin = output.out.find(started);
    Printed printed{begin == std::string::npos ? output.out : output.out.substr(begin + started.size()), output.err};
    for (const std::string& message : output.messages) {
        printed.err += "message box: " + message + "\n";
    }
    return printed;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace ScriptTest
