#include <benchmark/benchmark.h>

#include <cstdint>

#include "ScriptPrograms.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"

// Releasing long chains of script objects: the last handle to the head of a linked list of
// nodes, or of a chain of arrays each holding the next, goes, and the whole chain is destroyed.
// Only the release is timed; the chain is built before it each time.

namespace Mivra {
namespace {

constexpr char ChainSource[] = R"(
class Node
{
  var Next : Node = null;
}

class Chains
{
  [Static]
  function Nodes(count : Integer) : Node
  {
    var head = new Node();
    for (var i = 1; i < count; ++i)
    {
      var node = new Node();
      node.Next = head;
      head = node;
    }
    return head;
  }

  [Static]
  function Arrays(count : Integer) : Array[any]
  {
    var head = new Array[any]();
    for (var i = 1; i < count; ++i)
    {
      var array = new Array[any]();
      array.Add(head);
      head = array;
    }
    return head;
  }
}
)";

CompiledPrograms& Programs() {
    static CompiledPrograms programs(ChainSource, "Chains");
    return programs;
}

// The head of a new chain of the length, made by the static function of Chains.
Handle MakeChain(const char* maker, int32_t length) {
    ExceptionReport report;
    Call call(Programs().StaticFunction(maker), Programs().State());
    call.Set(0, length);
    call.Invoke(report);
    return *call.GetHandlePointer(Call::ReturnIndex);
}

void ReleaseChains(benchmark::State& run, const char* maker) {
    auto length = static_cast<int32_t>(run.range(0));
    for (auto _ : run) {
        run.PauseTiming();
        Handle head = MakeChain(maker, length);
        if (head.IsNull()) {
            run.SkipWithError("the chain could not be made");
            break;
        }
        run.ResumeTiming();
        head.Clear();
    }
    run.counters["per object"] = benchmark::Counter(
        double(length), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The longest list a state's heap can hold, and one a fifth as long.
void BM_ReleaseNodeList(benchmark::State& run) { ReleaseChains(run, "Nodes"); }
BENCHMARK(BM_ReleaseNodeList)->Arg(20000)->Arg(99999)->Unit(benchmark::kMillisecond);

void BM_ReleaseArrayChain(benchmark::State& run) { ReleaseChains(run, "Arrays"); }
BENCHMARK(BM_ReleaseArrayChain)->Arg(20000)->Arg(99999)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Mivra
