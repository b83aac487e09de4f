#include "common/ScratchFolder.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/vm/Call.hpp"
#include "scripting/EngineCall.hpp"
#include "scripting/ScriptSystem.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A script system started in a folder of its own that holds the given script list and
// scripts; what its start-up printed on standard output and error.
struct StartedScripts {
    explicit StartedScripts(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) {
            folder.Write("Assets/Scripts/" + name, text);
        }
        TestSupport::WorkingDirectory inFolder(folder.Path());
        Mivra::SetupLanguage();
        system = std::make_unique<ScriptSystem>();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        started = system->Initialize();
        std::fflush(stdout);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
    }

    // The lines between the list's banner and the compilation's.
    std::string LoadingLines() const {
        const std::string from = "Loading Scripts \n";
        const size_t begin = out.find(from) + from.size();
        return out.substr(begin, out.find("Compiling scripts \n") - begin);
    }

    // Runs the static function Run of the class Runner of the scripts.
    void Run() const {
        Mivra::Function* run = *(*system->FindScriptClass("Runner")->GetOverloadedStaticFunctions(Vorn::String("Run")))[0];
        EngineCall call(run, system->GetState());
        call.Invoke();
    }

    TestSupport::ScratchFolder folder{"script-system"};
    std::unique_ptr<ScriptSystem> system;
    bool started = false;
    std::string out;
    std::string err;
};

struct ListCase {
    const char* name;
    std::string list;
    std::string loadingLines;
    std::string notes;  // on standard error, each after "\nAssets/Scripts/ScriptFiles.txt, line "
};

// Lines are names as they stand, up to 255 characters; a carriage return before the line feed
// is no part of the name. A longer line ends the list. A name that names no script, and the line
// that ends the list, are noted on standard error with their line.
TEST(ScriptSystemTest, TheScriptListNamesTheSourcesLineByLine) {
    const std::string longName(256, 'x');
    const std::vector<ListCase> cases = {
        {"empty", "", "", ""},
        {"empty lines", "\nA.mv\n\n\nB.mv", "Loading : A.mv\nLoading : B.mv\n", ""},
        {"a name with spaces", " A.mv \n", "Loading :  A.mv \n", ""},
        {"a name twice", "A.mv\nA.mv\n", "Loading : A.mv\nLoading : A.mv\n", ""},
        {"carriage returns", "A.mv\r\nB.mv\r\n", "Loading : A.mv\nLoading : B.mv\n", ""},
        {"a file that is missing", "Missing.mv\nA.mv\n", "Loading : Missing.mv\nLoading : A.mv\n",
         "1: the script \"Assets/Scripts/Missing.mv\" cannot be read; it is left out.\n\n"},
        {"a name with a blank after it", "A.mv \nB.mv\n", "Loading : A.mv \nLoading : B.mv\n",
         "1: the script \"Assets/Scripts/A.mv \" cannot be read; it is left out. The line has blanks around the name, and they are "
         "part of it.\n\n"},
        {"a line too long", "A.mv\n" + longName + "\nB.mv\n", "Loading : A.mv\n",
         "2: the line is longer than 255 characters; the list ends before it, and no later script is compiled.\n\n"},
        {"a name of 255 characters", longName.substr(1) + "\nB.mv\n", "Loading : " + longName.substr(1) + "\nLoading : B.mv\n",
         "1: the script \"Assets/Scripts/" + longName.substr(1) + "\" cannot be read; it is left out.\n\n"},
    };
    for (const ListCase& listCase : cases) {
        SCOPED_TRACE(listCase.name);
        const StartedScripts scripts({{"ScriptFiles.txt", listCase.list},
                                      {"A.mv", "// nothing but a comment\n"},
                                      {" A.mv ", "class Spaced\n{\n}\n"},
                                      {"B.mv", "class Second\n{\n}\n"}});
        EXPECT_TRUE(scripts.started);
        EXPECT_EQ(scripts.LoadingLines(), listCase.loadingLines);
        EXPECT_EQ(scripts.err, listCase.notes.empty() ? "" : "\nAssets/Scripts/ScriptFiles.txt, line " + listCase.notes);
        EXPECT_EQ(scripts.system->FindScriptClass("Second") != nullptr, listCase.loadingLines.find("B.mv") != std::string::npos);
    }
}

TEST(ScriptSystemTest, ACompileErrorIsPrintedAndTheStateIsLinkedWithoutTheScripts) {
    const StartedScripts scripts({{"ScriptFiles.txt", "Good.mv\nBad.mv\n"},
                                  {"Good.mv", "class Good\n{\n}\n"},
                                  {"Bad.mv", "class Bad\n{\n  function F() { var x = ; }\n}\n"}});

    EXPECT_TRUE(scripts.started);
    EXPECT_NE(scripts.err.find("Assets/Scripts/Bad.mv"), std::string::npos) << scripts.err;
    EXPECT_EQ(scripts.out.substr(scripts.out.find("Compiling scripts \n")), "Compiling scripts \nMivra Initialized\n");
    EXPECT_NE(scripts.system->GetState(), nullptr);
    EXPECT_EQ(scripts.system->FindScriptClass("Good"), nullptr);
}

// Each script class that derives from MivraComponent names a property of every object; other
// classes and enums do not.
TEST(ScriptSystemTest, ScriptComponentClassesAloneGiveEveryObjectAPropertyOfTheirName) {
    const std::string classes = "class Tagged : MivraComponent\n{\n}\nclass Plain\n{\n}\nenum Colour { Red }\n";
    for (const auto& [member, compiles] : std::vector<std::pair<std::string, bool>>{{"Tagged", true}, {"Plain", false}, {"Colour", false}}) {
        SCOPED_TRACE(member);
        const StartedScripts scripts({{"ScriptFiles.txt", "Uses.mv\n"},
                                      {"Uses.mv", classes + "class Uses\n{\n  function Read(e : IEntity) { var c = e." + member + "; }\n}\n"}});
        EXPECT_EQ(scripts.system->FindScriptClass("Uses") != nullptr, compiles) << scripts.err;
    }
}

TEST(ScriptSystemTest, ScriptConsoleWritesGoOutUnchangedAndReadsTakeOneLineWithoutItsEnd) {
    StartedScripts scripts({{"ScriptFiles.txt", "Runner.mv\n"},
                            {"Runner.mv", R"(class Runner
{
  [Static]
  function Run()
  {
    var first = Console.ReadString();
    var second = Console.ReadString();
    var third = Console.ReadString();
    Console.Write("[`first`]");
    Console.Write("[`second`][`third`]");
  }
}
)"}});
    const std::string input = scripts.folder.Write("input.txt", "first line\r\n\n");
    ASSERT_NE(std::freopen(input.c_str(), "r", stdin), nullptr);
    testing::internal::CaptureStdout();
    scripts.Run();
    std::fflush(stdout);

    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[first line][][]");
}

// A call whose frame does not fit on the script stack ends the process; the script system says
// which call it was and where the calls stood on standard error first. The structs of the
// language's own program of that kind make the frame too large.
TEST(ScriptSystemDeathTest, ACallBeyondTheScriptStackIsNamedBeforeTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string program = TestSupport::ReadFile("tests/script/programs/FrameTooLarge.mv");
    const std::string structs = program.substr(0, program.find("class Program"));
    StartedScripts scripts({{"ScriptFiles.txt", "Runner.mv\n"},
                            {"Runner.mv", structs + R"(class Runner
{
  [Static]
  function Huge() : Real4
  {
    var map = Map();
    return map.A.A.A.A.A.A;
  }

  [Static]
  function Run() { Console.WriteLine(Runner.Huge()); }
}
)"}});
    EXPECT_DEATH(scripts.Run(),
                 "^Mivra script fatal error: a call of Runner.Huge needs more script stack than its hard limit leaves; the process "
                 "ends\n  In Assets/Scripts/Runner.mv at line 86, character 49 \\(within function Run\\)\n");
}

}  // namespace
