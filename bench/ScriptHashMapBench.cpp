// Script hash maps against Lua 5.4's table, in one run: a script loop that adds count Integer
// keys to a new HashMap[Integer, Integer], and one that reads every key back with GetOrError,
// with the keys in order (0 to count - 1) and scattered over all 32 bits. The time per key
// should not grow with the count.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "LuaBaseline.hpp"
#include "ScriptPrograms.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {
namespace {

// Scattered keys are i times an odd number, which keeps them distinct: 2654435761 as an unsigned
// 32-bit number, -1640531535 as an Integer.
constexpr char HashMapSource[] = R"(
class Program
{
  [Static]
  function AddOrdered(count : Integer) : HashMap[Integer, Integer]
  {
    var map = new HashMap[Integer, Integer]();
    for (var i = 0; i < count; ++i) { map.Add(i, i); }
    return map;
  }

  [Static]
  function AddScattered(count : Integer) : HashMap[Integer, Integer]
  {
    var map = new HashMap[Integer, Integer]();
    for (var i = 0; i < count; ++i) { map.Add(i * -1640531535, i); }
    return map;
  }

  [Static]
  function GetOrdered(map : HashMap[Integer, Integer], count : Integer) : Integer
  {
    var total = 0;
    for (var i = 0; i < count; ++i) { total += map.GetOrError(i); }
    return total;
  }

  [Static]
  function GetScattered(map : HashMap[Integer, Integer], count : Integer) : Integer
  {
    var total = 0;
    for (var i = 0; i < count; ++i) { total += map.GetOrError(i * -1640531535); }
    return total;
  }
}
)";

// Every benchmark runs with a hundred thousand keys and with a million.
void Counts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

CompiledPrograms& Programs() {
    static CompiledPrograms programs(HashMapSource);
    return programs;
}

// The sum of 0 to count - 1 as the script's Integer arithmetic gives it, wrapping at 32 bits.
int32_t WrappedSum(int32_t count) {
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += static_cast<uint32_t>(i);
    return static_cast<int32_t>(sum);
}

// Runs the Add function of the key order; the map it made.
Handle Fill(const char* add, int32_t count) {
    Call call(Programs().StaticFunction(add), Programs().State());
    ExceptionReport report;
    call.Set(0, count);
    call.Invoke(report);
    return report.HasPendingException() ? Handle() : *call.GetHandlePointer(Call::ReturnIndex);
}

// Runs the Get function of the key order over the map; its total, or -1 after an exception.
int32_t ReadBack(const char* get, const Handle& map, int32_t count) {
    Call call(Programs().StaticFunction(get), Programs().State());
    ExceptionReport report;
    call.SetHandle(0, map);
    call.Set(1, count);
    call.Invoke(report);
    return report.HasPendingException() ? -1 : call.Get<int32_t>(Call::ReturnIndex);
}

// The map's destruction is left out of the time, as Lua frees its table later.
void BM_HashMapAddScript(benchmark::State& run, const char* add) {
    const auto count = static_cast<int32_t>(run.range(0));
    for (auto _ : run) {
        Handle map = Fill(add, count);
        run.PauseTiming();
        const bool filled = !map.IsNull();
        map = Handle();
        run.ResumeTiming();
        if (!filled) {
            run.SkipWithError("the script raised an exception");
            break;
        }
    }
    run.SetItemsProcessed(run.iterations() * count);
}
BENCHMARK_CAPTURE(BM_HashMapAddScript, ordered, "AddOrdered")->Apply(Counts);
BENCHMARK_CAPTURE(BM_HashMapAddScript, scattered, "AddScattered")->Apply(Counts);

void BM_HashMapGetOrErrorScript(benchmark::State& run, const char* add, const char* get) {
    const auto count = static_cast<int32_t>(run.range(0));
    Handle map = Fill(add, count);
    for (auto _ : run) {
        if (ReadBack(get, map, count) != WrappedSum(count)) {
            run.SkipWithError("the script gave a wrong result");
            break;
        }
    }
    run.SetItemsProcessed(run.iterations() * count);
}
BENCHMARK_CAPTURE(BM_HashMapGetOrErrorScript, ordered, "AddOrdered", "GetOrdered")->Apply(Counts);
BENCHMARK_CAPTURE(BM_HashMapGetOrErrorScript, scattered, "AddScattered", "GetScattered")->Apply(Counts);

// Lua 5.4: the same loops over a table, with the key of i written as a Lua expression: i itself,
// or i times 2654435761 kept to 32 bits. A missing key would make the sum raise.
constexpr char LuaOrderedKey[] = "i";
constexpr char LuaScatteredKey[] = "(i * 2654435761) & 0xFFFFFFFF";

void BM_HashMapAddLua(benchmark::State& run, const char* key) {
    RunLuaMeasuredPart(run, "local n = " + std::to_string(run.range(0)) +
                                "\nlocal start = os.clock()\nlocal t = {}\n"
                                "for i = 0, n - 1 do t[" + key + "] = i end\n"
                                "io.write(string.format('%.9f', os.clock() - start))\n");
    run.SetItemsProcessed(run.iterations() * run.range(0));
}
BENCHMARK_CAPTURE(BM_HashMapAddLua, ordered, LuaOrderedKey)->Apply(Counts)->UseManualTime();
BENCHMARK_CAPTURE(BM_HashMapAddLua, scattered, LuaScatteredKey)->Apply(Counts)->UseManualTime();

void BM_HashMapGetLua(benchmark::State& run, const char* key) {
    RunLuaMeasuredPart(run, "local n = " + std::to_string(run.range(0)) +
                                "\nlocal t = {}\nfor i = 0, n - 1 do t[" + key + "] = i end\n"
                                "local start = os.clock()\nlocal total = 0\n"
                                "for i = 0, n - 1 do total = total + t[" + key + "] end\n"
                                "io.write(string.format('%.9f', os.clock() - start))\n");
    run.SetItemsProcessed(run.iterations() * run.range(0));
}
BENCHMARK_CAPTURE(BM_HashMapGetLua, ordered, LuaOrderedKey)->Apply(Counts)->UseManualTime();
BENCHMARK_CAPTURE(BM_HashMapGetLua, scattered, LuaScatteredKey)->Apply(Counts)->UseManualTime();

}  // namespace
}  // namespace Mivra
