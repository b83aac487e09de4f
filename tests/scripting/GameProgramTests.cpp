// The game program started as its player starts it, headless, from a folder of its assets.

#include "ScriptGame.hpp"
#include "common/CommandOutput.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::CommandOutput;
using TestSupport::ShellQuoted;

// The shell command that starts the game in the folder, headless and silent, with its standard
// output and error going to the files "out" and "err" there.
std::string GameCommand(const ScriptTest::GameFolder& folder) {
    return "cd " + ShellQuoted(folder.Path().string()) + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
           ShellQuoted(QUORRIN_GAME_PROGRAM) + " </dev/null >out 2>err";
}

// Makes the level of the probe the game's first level.
void StartWithTheProbe(const ScriptTest::GameFolder& folder, const std::string& probe) {
    folder.WriteProbe(probe);
    folder.Write("Assets/Levels/Halcorn_Splash_Screen.json", TestSupport::ReadFile(folder.Path() / "Assets/Levels/Scripted.json"));
}

// A line the scripts write reaches standard output at once, also when it is a file: the game
// here is killed outright once its exception report, written after the line, is on standard
// error, so that nothing is flushed at its end. The shell looks for the report for 200 seconds,
// which only a game that hangs before it takes.
TEST(GameProgramTest, ConsoleLinesReachAFileAtOnce) {
    const ScriptTest::GameFolder folder;
    StartWithTheProbe(folder, R"(class Probe : MivraComponent
{
  function Initialize()
  {
    Console.WriteLine("written before the end");
    throw new Exception("the report comes after the line");
  }
}
)");
    const std::string command = GameCommand(folder) + " & game=$!; for i in $(seq 2000); do grep -q 'the report comes after' " +
                                ShellQuoted((folder.Path() / "err").string()) +
                                " && break; sleep 0.1; done; kill -KILL $game; wait $game; cat " +
                                ShellQuoted((folder.Path() / "out").string());
    const std::string out = CommandOutput(command);
    EXPECT_NE(out.find("Mivra Initialized\n"), std::string::npos) << out;
    EXPECT_NE(out.find("written before the end\n"), std::string::npos) << out;
}

// A start-up that fails ends the game with a status other than 0, after saying why.
TEST(GameProgramTest, AStartUpThatFailsEndsWithStatus1) {
    const ScriptTest::GameFolder folder;
    folder.Remove("Assets/Sound Banks/GUIDs.txt");
    const std::string status = CommandOutput(GameCommand(folder) + "; echo \"status $?\"");
    EXPECT_EQ(status, "status 1\n");
    const std::string err = TestSupport::ReadFile(folder.Path() / "err");
    EXPECT_NE(err.find("Assets/Sound Banks/GUIDs.txt: GUIDs.txt file cannot be open!\n"), std::string::npos) << err;
}

}  // namespace
