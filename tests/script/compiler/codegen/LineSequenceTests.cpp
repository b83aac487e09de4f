#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Project.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/OpcodeEvent.hpp"

// The lines that execution passes, as a debugger sees them before each instruction, for every
// statement form: loops without scopes for their iterations pass their line exactly where the
// scope instructions of loops with scopes do, on entry, between iterations and after a break.

namespace Mivra {
namespace {

using Vorn::String;

// Each loop form twice: with plain values only, so that its iterations need no scope, and with a
// String made in each iteration.
const char Source[] = R"(class Program
{
  [Static]
  function WhilePlain()
  {
    var i = 0;
    while (i < 3)
    {
      i += 1;
      if (i == 1) { continue; }
      if (i == 2) { break; }
    }
    i = 9;
  }

  [Static]
  function WhileScoped()
  {
    var i = 0;
    while (i < 3)
    {
      var s = "`i`";
      i += 1;
      if (i == 1) { continue; }
      if (i == 2) { break; }
    }
    i = 9;
  }

  [Static]
  function LoopPlain()
  {
    var i = 0;
    loop
    {
      i += 1;
      if (i == 2) { break; }
    }
    i = 9;
  }

  [Static]
  function LoopScoped()
  {
    var i = 0;
    loop
    {
      var s = "`i`";
      i += 1;
      if (i == 2) { break; }
    }
    i = 9;
  }

  [Static]
  function DoPlain()
  {
    var i = 0;
    do
    {
      i += 1;
      if (i == 3) { break; }
    } while (i < 5)
    i = 9;
  }

  [Static]
  function DoScoped()
  {
    var i = 0;
    do
    {
      var s = "`i`";
      i += 1;
      if (i == 3) { break; }
    } while (i < 5)
    i = 9;
  }

  [Static]
  function ForPlain()
  {
    var total = 0;
    for (var i = 0; i < 3; ++i)
    {
      total += i;
      if (i == 1) { break; }
    }
    total = 9;
  }

  [Static]
  function ForScoped()
  {
    var total = 0;
    for (var i = 0; i < 3; ++i)
    {
      var s = "`i`";
      total += i;
      if (i == 1) { break; }
    }
    total = 9;
  }

  [Static]
  function ForEach()
  {
    var total = 0;
    var values = new Array[Integer]() [1, 2];
    foreach (var value in values)
    {
      total += value;
    }
    total = 9;
  }

  [Static]
  function Branches()
  {
    var i = 2;
    if (i == 1)
    {
      i = 3;
    }
    else if (i == 2)
    {
      i = 4;
    }
    else
    {
      i = 5;
    }
    scope
    {
      i = 6;
    }
    timeout (5)
    {
      i = 7;
    }
    return;
  }

  [Static]
  function WhileSplitCondition()
  {
    var i = 0;
    while (i <
           2)
    {
      i += 1;
    }
    i = 9;
  }

  [Static]
  function ForSplitHeader()
  {
    var total = 0;
    for (var i = 0;
         i < 2;
         ++i)
    {
      total += i;
    }
    total = 9;
  }
}
)";

// The lines of the instructions run, each run of one line counted once: where stepping stops.
class LineRecorder : public EventHandler {
public:
    void OnPreStep(OpcodeEvent* event) {
        if (event->Location == nullptr) return;
        int32_t line = event->Location->StartLine;
        if (lines.empty() || lines.back() != line) lines.push_back(line);
    }

    std::vector<int32_t> lines;
};

std::vector<int32_t> LinesOf(const char* functionName) {
    CompilationErrors errors;
    Project project(&errors);
    project.AddCodeFromString(String(Source), String("Lines.mv"), nullptr);
    LibraryRef library = project.Compile(String("Test"), Module(), false);
    EXPECT_FALSE(library.IsEmpty());
    if (library.IsEmpty()) return {};
    Module linked;
    linked.PushBack(library);
    ExecutableState* state = linked.Link();
    BoundType* program = library->TypesByName.FindValue(String("Program"), nullptr);
    LineRecorder recorder;
    ConnectMemberFunction(state, String("OpcodePreStep"), &LineRecorder::OnPreStep, &recorder);
    state->SetDebugEvents(true);
    {
        ExceptionReport report;
        Call call(*(*program->GetOverloadedStaticFunctions(String(functionName)))[0], state);
        call.Invoke(report);
        EXPECT_FALSE(report.HasPendingException());
    }
    delete state;
    return recorder.lines;
}

struct Case {
    const char* function;
    std::vector<int32_t> lines;
};

// The expected lines follow the statements' full instruction sequences: a loop's BeginScope,
// EndScope and back jump stand on the loop's line, a break lands on the final EndScope, a
// continue on the code after the body, and an if's jump to its end on the if's line.
const Case Cases[] = {
    // Entry, the continue, the break, and the final EndScope after it.
    {"WhilePlain", {6, 7, 9, 10, 7, 9, 10, 11, 7, 13, 14}},
    {"WhileScoped", {19, 20, 22, 23, 24, 20, 22, 23, 24, 25, 20, 27, 28}},
    // "loop" is passed on entry, before each iteration and after the break.
    {"LoopPlain", {33, 34, 36, 37, 34, 36, 37, 34, 39, 40}},
    {"LoopScoped", {45, 46, 48, 49, 50, 46, 48, 49, 50, 46, 52, 53}},
    // "do" is passed on entry, after each condition and after the break.
    {"DoPlain", {58, 59, 61, 62, 63, 59, 61, 62, 63, 59, 61, 62, 59, 64, 65}},
    {"DoScoped", {70, 71, 73, 74, 75, 76, 71, 73, 74, 75, 76, 71, 73, 74, 75, 71, 77, 78}},
    {"ForPlain", {83, 84, 86, 87, 84, 86, 87, 84, 89, 90}},
    {"ForScoped", {95, 96, 98, 99, 100, 96, 98, 99, 100, 96, 102, 103}},
    {"ForEach", {108, 109, 110, 112, 110, 112, 110, 114, 115}},
    // The if and else-if conditions, the taken branch, its jump to the end; then a scope block,
    // a timeout block and a return.
    {"Branches", {120, 121, 125, 127, 125, 133, 135, 133, 137, 139, 137, 141}},
    // A condition that starts on the loop's line carries it.
    {"WhileSplitCondition", {147, 148, 151, 148, 151, 148, 153, 154}},
    // A condition and an iterator on lines of their own are each reached through the loop's line.
    {"ForSplitHeader", {159, 160, 161, 160, 164, 162, 160, 161, 160, 164, 162, 160, 161, 160, 166, 167}},
};

TEST(LineSequenceTest, EveryStatementFormPassesTheLinesOfItsFullSequence) {
    for (const Case& c : Cases) EXPECT_EQ(LinesOf(c.function), c.lines) << c.function;
}

}  // namespace
}  // namespace Mivra
