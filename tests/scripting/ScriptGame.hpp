#pragma once

#include "common/HeadlessGame.hpp"
#include "common/ScratchFolder.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class Engine;

namespace ScriptTest {

// The repository's game assets with the scripting fixture on top: the scripts "Mover.mv" and
// "Probes.mv" listed in "ScriptFiles.txt", the ".data" file "Scripted" and the level "Scripted"
// (added to the master list), whose objects are "Walker" with a Mover, "Beacon", and "Prober"
// with a Probe, the class that a test writes for its own scenario.
class GameFolder {
public:
    GameFolder();

    // Writes the file at the path relative to the folder, replacing the fixture's.
    void Write(const std::string& relative, const std::string& bytes) const { folder.Write(relative, bytes); }
    void Remove(const std::string& relative) const { std::filesystem::remove(folder.Path() / relative); }
    // Replaces the probe's script.
    void WriteProbe(const std::string& script) const { Write("Assets/Scripts/Probes.mv", script); }
    const std::filesystem::path& Path() const { return folder.Path(); }

private:
    TestSupport::ScratchFolder folder;
};

// What a run of the game printed: standard output and error, and the message boxes.
using Output = TestSupport::GameOutput;

// What the scripts of a run printed: standard output after the engine's last start-up line (all of
// it when the line is missing), and standard error followed by a line "message box: <text>" per
// message box.
struct Printed {
    std::string out;
    std::string err;
};
Printed PrintedAfterStartUp(const Output& output);

// Starts the engine headless in the folder and plays the level "Scripted" for the number of
// frames, each 1/60 s long; onFrameEnd sees the game at the end of each frame, numbered from 1.
// Then the game quits and the engine shuts down.
Output RunGame(const GameFolder& folder, int frames, const std::function<void(Engine& engine, int frame)>& onFrameEnd = {});

// The lines of text in order.
std::vector<std::string> Lines(const std::string& text);

}  // namespace ScriptTest
