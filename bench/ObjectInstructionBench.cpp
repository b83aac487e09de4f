/*
 * Builds two script functions out of bytecode instructions, one joining strings and one creating
 * objects, and times them beside Lua loops of the same length. A single library object, made on
 * first use, holds both functions and the state they run in. Each script iteration makes one call
 * that loops a million times inside the virtual machine, so the cost of the call itself hardly
 * counts. Each Lua iteration starts a process and so includes its start-up.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/types/BoundType.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"
#include "tests/script/vm/AssembledPrograms.hpp"

// String interpolation and object creation in hand-assembled bytecode against the same loops run
// by the Lua 5.4 interpreter ("lua5.4 -e", measured as a whole process) in one run. Counters give
// the time per loop iteration.

namespace Mivra {
namespace {

// Used by the bytecode, the Lua loops and the per-iteration counter alike; the figures are
// comparable only while all three share it.
constexpr int32_t LoopCount = 1000000;

// Sets the language up before the library's members are made: the state takes its handle
// managers from it.
struct LanguageReady {
    LanguageReady() { SetupLanguage(); }
};

// The set-up is a base class because bases are constructed before members. As a call in the
// constructor's body it would run only after the builder and the state had been made.
class BenchLibrary : LanguageReady {
public:
    // Declares the types and both functions, computes the function sizes, then writes the loop
    // bodies and finally creates the library from the finished builder.
    BenchLibrary() {
        BoundType* owner = builder.CreateBoundType(Vorn::String("Bench"), BoundType::ReferenceType, 1, 0);
        BoundType* thing = builder.CreateBoundType(Vorn::String("Thing"), BoundType::ReferenceType, 16, 0);
        thing->IsNative = 0;
        BoundType* integer = TypeId<int32_t>();
        BoundType* text = TypeId<Vorn::String>();
        // Interpolate(count, prefix, suffix) builds prefix + i + suffix in every iteration.
        Interpolate = builder.AddBoundFunction(owner, Vorn::String("Interpolate"), ExecuteScriptFunction,
                                               ThreeParameters(integer, Vorn::String("count"), text,
                                                               Vorn::String("prefix"), text, Vorn::String("suffix")),
                                               integer, LibraryBuilder::StaticOption, {});
        // Allocate(count) makes a new object in every iteration, freed when the iteration ends.
        Allocate = builder.AddBoundFunction(owner, Vorn::String("Allocate"), ExecuteScriptFunction,
                                            OneParameter(integer), integer, LibraryBuilder::StaticOption, {});
        builder.ComputeFunctionSizes();
        WriteCountingLoop(Interpolate, [&](Assembler& code, Operand i) {
            int32_t result = code.HandleSlot();
            code.Bare(Instruction::BeginStringBuilder);
            // The parts are added in the order they appear in the text: with the arguments from
            // Run, i = 7 gives "n7x". Each part carries its type along, since i is an integer and
            // the others are strings. The first pair is spelled out because the element type of
            // the list is deduced from it.
            for (auto [type, value] : {std::pair<Type*, Operand>{text, code.Parameter(1)},
                                       {integer, i},
                                       {text, code.Parameter(2)}}) {
                auto& add = code.Emit<StringBuilderInstruction>(Instruction::AddToStringBuilder);
                add.ValueType = type;
                add.Value = value;
            }
            code.Emit<ValueInstruction>(Instruction::EndStringBuilder).ResultLocal = result;
        });
        WriteCountingLoop(Allocate, [&](Assembler& code, Operand) {
            auto& create = code.Emit<CreateInstruction>(Instruction::NewObject);
            create.ObjectType = thing;
            // The new object goes to a handle slot, not a plain local, as the interpolated string
            // does above.
            create.ResultLocal = code.HandleSlot();
        });
        library = builder.CreateLibrary();
    }

    // Makes one call of the function, which loops LoopCount times, and gives its integer result
    // for the caller to keep observable.
    int32_t Run(Function* function) {
        ExceptionReport report;
        Call call(function, &state);
        call.Set(0, LoopCount);
        // Only Interpolate has parameters 1 and 2; Allocate takes the count alone.
        if (function == Interpolate) {
            call.Set(1, Vorn::String("n"));
            call.Set(2, Vorn::String("x"));
        }
        call.Invoke(report);
        return call.Get<int32_t>(Call::ReturnIndex);
    }

    Function* Interpolate;
    Function* Allocate;

private:
    LibraryBuilder builder{Vorn::String("ObjectInstructionBench")};
    LibraryRef library;
    ExecutableState state;
};

// Built on the first call and then shared by both script benchmarks. They call this before their
// timed loop, so building the library is not measured.
BenchLibrary& Library() {
    static BenchLibrary library;
    return library;
}

// Turns the time of a run into the time of one loop step: the rate is LoopCount times the
// iterations over the seconds, and kInvert takes its reciprocal. A run of 50 ms thus shows as 50
// ns.
void PerIteration(benchmark::State& run) {
    run.counters["per iteration"] = benchmark::Counter(
        double{LoopCount}, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The baseline: the loop run by the Lua interpreter.
void RunLua(benchmark::State& run, const std::string& loopBody) {
    if (std::system("command -v lua5.4 > /dev/null 2>&1") != 0) {
        run.SkipWithError("lua5.4 is not installed (Debian package lua5.4)");
        return;
    }
    // The program stands in double quotes for the shell, so loopBody must not contain any; the
    // bodies below use single quotes for their strings.
    const std::string command =
        "lua5.4 -e \"local s for i = 1, " + std::to_string(LoopCount) + " do " + loopBody + " end\"";
    for (auto _ : run) {
        if (std::system(command.c_str()) != 0) {
            run.SkipWithError("lua5.4 refused the loop");
            // The benchmark library does not leave a range-based loop by itself after an error, so
            // the break is needed.
            break;
        }
    }
    PerIteration(run);
}

void BM_InterpolationLua(benchmark::State& run) { RunLua(run, "s = 'n' .. i .. 'x'"); }
// Real time is needed here: the work happens in a child process, whose processor time is not
// counted as this one's. The script benchmarks use it too, so that the figures compare.
BENCHMARK(BM_InterpolationLua)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InterpolationScript(benchmark::State& run) {
    BenchLibrary& library = Library();
    for (auto _ : run) benchmark::DoNotOptimize(library.Run(library.Interpolate));
    PerIteration(run);
}
BENCHMARK(BM_InterpolationScript)->Unit(benchmark::kMillisecond)->UseRealTime();

// An empty table is the Lua counterpart of the new object; each assignment drops the table before
// it, leaving it to the garbage collector.
void BM_AllocationLua(benchmark::State& run) { RunLua(run, "s = {}"); }
BENCHMARK(BM_AllocationLua)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AllocationScript(benchmark::State& run) {
    BenchLibrary& library = Library();
    for (auto _ : run) benchmark::DoNotOptimize(library.Run(library.Allocate));
    PerIteration(run);
}
BENCHMARK(BM_AllocationScript)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Mivra
