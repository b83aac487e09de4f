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

// Replaces the first text in the folder's file with another, as a modder's editor does; with
// no text, the whole file.
void Replace(const ScriptTest::GameFolder& folder, const std::string& file, const char* text, const std::string& with) {
    std::string contents = TestSupport::ReadFile(folder.Path() / file);
    if (text == nullptr) {
        folder.Write(file, with);
        return;
    }
    ASSERT_NE(contents.find(text), std::string::npos) << file;
    folder.Write(file, contents.replace(contents.find(text), std::string(text).size(), with));
}

// How many times the text stands in another.
size_t Count(const std::string& text, const std::string& in) {
    size_t count = 0;
    for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// A game whose start cannot reach the menu, or whose menu cannot be loaded, says what is wrong
// with which file, once, and ends with status 1 on its own: from the menu nothing would lead
// on. The menu is reached as a player reaches it, through the two splash screens.
TEST(GameProgramTest, AStartThatCannotReachTheMenuSaysWhyAndEndsWithStatus1) {
    const std::string ends = "could not be loaded, and the game cannot go on without it: it ends.\n";
    const struct {
        const char* mistake;
        const char* file;
        const char* text;
        const char* with;
        std::vector<std::string> said;
    } cases[] = {
        {"a doubled comma in the master list", "Assets/master.json", "\"levels\": [", "\"levels\": [,",
         {"Error: Assets/master.json: line 13, character 12: this is not JSON: a value was expected, not ','.\n",
          "Error: Factory given incorrect level name: \"Halcorn_Splash_Screen\", asked for by the game's start. The master list "
          "\"Assets/master.json\" could not be read.\n",
          "Error: The level \"Halcorn_Splash_Screen\" " + ends}},
        {"no list of levels", "Assets/master.json", "\"levels\": [", "\"levelz\": [",
         {"Error: Factory given incorrect level name: \"Halcorn_Splash_Screen\", asked for by the game's start. The master list "
          "\"Assets/master.json\" has no \"levels\" list.\n",
          "Error: The level \"Halcorn_Splash_Screen\" " + ends}},
        {"a menu level cut short", "Assets/Levels/Level_Menu.json", nullptr, "{ \"height\": ",
         {"Error: Assets/Levels/Level_Menu.json: line 1, character 13: this is not JSON: a value was expected, not the end of the file.\n",
          "Error: The level file \"Assets/Levels/Level_Menu.json\" of level \"Level_Menu\" could not be read.\n",
          "Error: The level \"Level_Menu\" " + ends}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mistake);
        const ScriptTest::GameFolder folder;
        Replace(folder, c.file, c.text, c.with);
        const std::string status = CommandOutput(GameCommand(folder) + "; echo \"status $?\"");
        EXPECT_EQ(status, "status 1\n");
        const std::string err = TestSupport::ReadFile(folder.Path() / "err");
        for (const std::string& said : c.said) {
            EXPECT_EQ(Count(said, err), 1u) << said << "\nin:\n" << err;
        }
    }
}

}  // namespace
