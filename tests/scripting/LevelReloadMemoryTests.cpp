#include "ScriptGame.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/HeapManager.hpp"
#include "scripting/ScriptSystem.hpp"
#include "support/Memory.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The process's resident memory in kilobytes.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

struct MemoryFigures {
    uint32_t scriptObjects = 0;
    uint32_t globalHeapBlocks = 0;
    uint32_t globalHeapBytes = 0;
    long residentKilobytes = 0;
};

MemoryFigures Measure() {
    MemoryFigures figures;
    figures.scriptObjects = static_cast<Mivra::HeapManager*>(ScriptSystem::Instance->GetState()->HeapObjects)->GetLiveCount();
    const Vorn::Memory::Statistics global = Vorn::Memory::GetGlobalHeap()->Counters();
    figures.globalHeapBlocks = global.liveAllocations;
    figures.globalHeapBytes = global.bytesInUse;
    figures.residentKilobytes = ResidentKilobytes();
    return figures;
}

// Every frame ends the level and the next loads it again: its objects, their script components
// (a Mover, and a probe that makes a list and adds a script component each frame) and their script
// objects come and go a thousand times. The script heap and the Global heap end where they
// were after the first few loads; the resident memory is recorded for the report.
TEST(LevelReloadMemoryTest, AThousandLoadsOfALevelWithScriptComponentsLeaveTheScriptHeapAndTheGlobalHeapFlat) {
    const ScriptTest::GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  var Children : MArray = null;

  function Update(dt : Real)
  {
    this.Children = this.Owner.GetAllChildren();
    this.Owner.AddMivraComponent("Extra");
  }
}

class Extra : MivraComponent
{
}
)");
    constexpr int Loads = 1000;
    constexpr int Settled = 10;
    MemoryFigures settled;
    MemoryFigures last;
    const ScriptTest::Output output = ScriptTest::RunGame(folder, Loads, [&](Engine&, int frame) {
        if (frame == Settled) {
            settled = Measure();
        } else if (frame == Loads) {
            last = Measure();
        }
        FactoryAccess::Instance->ReloadLevel();
    });

    EXPECT_EQ(output.err, "");
    EXPECT_EQ(last.scriptObjects, settled.scriptObjects);
    EXPECT_EQ(last.globalHeapBlocks, settled.globalHeapBlocks);
    EXPECT_EQ(last.globalHeapBytes, settled.globalHeapBytes);
    std::printf("after %d and %d loads: %u and %u script objects, %u and %u bytes in %u and %u Global heap blocks, %ld and %ld kB resident\n",
                Settled, Loads, settled.scriptObjects, last.scriptObjects, settled.globalHeapBytes, last.globalHeapBytes,
                settled.globalHeapBlocks, last.globalHeapBlocks, settled.residentKilobytes, last.residentKilobytes);
}

}  // namespace
