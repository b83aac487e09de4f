#include "ScriptGame.hpp"

#include "script/vm/ExecutableState.hpp"
#include "scripting/ScriptSystem.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A file opened for scripts holds at most as many bytes as the longest text a script may make:
// one byte more, in a file or from an endless device, raises the out-of-memory exception, and
// the game goes on.
TEST(OpenFileLimitTest, AFileLongerThanTheLongestTextRaisesOutOfMemory) {
    const ScriptTest::GameFolder folder;
    folder.Write("fits.txt", "abc\r\nde\n");
    folder.Write("over.txt", "abc\r\nde\nf");
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  var Frames : Integer = 0;

  function Open(path : String)
  {
    var file = MInterface.OpenFile(path);
    Console.WriteLine(path, file.ReadLine(0), file.ReadLine(1), file.ReadLine(2).ByteCount);
  }

  function Update(dt : Real)
  {
    this.Frames += 1;
    if (this.Frames == 2) { this.Open("fits.txt"); }
    if (this.Frames == 3) { this.Open("over.txt"); }
    if (this.Frames == 4) { this.Open("/dev/zero"); }
    if (this.Frames == 5) { this.Open("fits.txt"); }
  }
}
)");
    const ScriptTest::Printed printed = ScriptTest::PrintedAfterStartUp(ScriptTest::RunGame(folder, 5, [](Engine&, int frame) {
        if (frame == 1) {
            ScriptSystem::Instance->GetState()->StringSizeLimit = 8;
        }
    }));

    auto raised = [](int line) {
        return "********************** Mivra Exception **********************\n"
               "  In Assets/Scripts/Probes.mv at line " + std::to_string(line) + ", character 38 (within function Update)\n"
               "  In Assets/Scripts/Probes.mv at line 7, character 35 (within function Open)\n"
               "  In ThistleMivra at line 1, character 1 (within function OpenFile)\n"
               "Not enough memory for the string\n"
               "*************************************************************\n";
    };
    EXPECT_EQ(printed.out, "found Beacon\nfits.txt, abc, de, 1\nfits.txt, abc, de, 1\n");
    EXPECT_EQ(printed.err, raised(15) + raised(16));
}

}  // namespace
