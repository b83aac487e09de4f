/*
 * Times four bytecode functions, a counting loop, a recursive Fib, an integer hash and a falling
 * body, each next to a native C++ counterpart. One BenchLibrary, built on first use, registers the
 * functions, fills in their bytecode and runs them through a Call on a single state. Both halves
 * of a pair do the same amount of work and set the same counter, so their figures compare
 * directly. The counters rest on constants that give the instructions per loop pass and the calls
 * per Fib run, and these have to agree with the assembled programs.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "script/library/values/VectorTypes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"
#include "tests/script/vm/AssembledPrograms.hpp"

// Hand-assembled bytecode against the same work in plain C++, in one run. Counters give the time
// per bytecode instruction of the loops and per script call of Fib.

namespace Mivra {
namespace {

constexpr int32_t LoopCount = 100000000;
// The loop's instructions per iteration (WriteCountingLoop).
constexpr int32_t LoopInstructions = 4;
// The arithmetic loops: Integer (WriteHashLoop) and Real3 (WriteFallingBody), with their
// instructions per iteration.
constexpr int32_t ArithmeticLoopCount = 20000000;
// These scale the counters and do not affect what runs: if an assembled loop gains or loses an
// instruction, its number has to follow, or the time per instruction comes out wrong.
constexpr int32_t HashInstructions = 6;
constexpr int32_t FallInstructions = 8;
// Tied to FibCalls below. A call with n < 2 counts as 1 and any other as 1 plus the calls of its
// two branches, so n = 2 makes 2 * Fib(3) - 1 = 3 calls and n = 30 makes 2692537.
constexpr int32_t FibArgument = 30;
// Fib(30) makes 2 * Fib(31) - 1 calls, the first one included.
constexpr double FibCalls = 2.0 * 1346269 - 1;

// The counting loop and Fib on a state of their own.
class BenchLibrary {
public:
    // The language is set up before the Integer and Real3 types are looked up. The four functions
    // are declared first, then sized, then given their bytecode, and the library is created last.
    BenchLibrary() {
        SetupLanguage();
        BoundType* owner = builder.CreateBoundType(Vorn::String("Bench"), BoundType::ReferenceType, 1, 0);
        BoundType* integer = TypeId<int32_t>();
        // ExecuteScriptFunction is the native entry of all four, so invoking one runs its
        // bytecode. They are static, so argument 0 is the Integer parameter and not an object.
        Count = builder.AddBoundFunction(owner, Vorn::String("Count"), ExecuteScriptFunction, OneParameter(integer),
                                         integer, LibraryBuilder::StaticOption, {});
        Fib = builder.AddBoundFunction(owner, Vorn::String("Fib"), ExecuteScriptFunction, OneParameter(integer),
                                       integer, LibraryBuilder::StaticOption, {});
        Hash = builder.AddBoundFunction(owner, Vorn::String("Hash"), ExecuteScriptFunction, OneParameter(integer),
                                        integer, LibraryBuilder::StaticOption, {});
        Fall = builder.AddBoundFunction(owner, Vorn::String("Fall"), ExecuteScriptFunction, OneParameter(integer),
                                        Core::GetInstance().Real3Type, LibraryBuilder::StaticOption, {});
        builder.ComputeFunctionSizes();
        WriteCountingLoop(Count);
        WriteFib(Fib);
        WriteHashLoop(Hash);
        WriteFallingBody(Fall);
        library = builder.CreateLibrary();
    }

    // Result has to match the declared return type: int32_t suits Count, Fib and Hash, while Fall
    // needs Real3. The result is read while the Call still exists and is returned by value. Making
    // the Call happens once per run, so its cost is spread over the millions of instructions
    // inside.
    template <typename Result = int32_t>
    Result Run(Function* function, int32_t argument) {
        ExceptionReport report;
        Call call(function, &state);
        call.Set(0, argument);
        call.Invoke(report);
        return call.Get<Result>(Call::ReturnIndex);
    }

    Function* Count;
    Function* Fib;
    Function* Hash;
    Function* Fall;

private:
    // Members are destroyed in reverse order, so the state goes first, then the library, then the
    // builder.
    LibraryBuilder builder{Vorn::String("ExecutorBench")};
    LibraryRef library;
    ExecutableState state;
};

// Built by the first script benchmark that asks for it and shared by the later ones. Callers fetch
// it before their timed loop, which keeps the set-up out of the measurement.
BenchLibrary& Library() {
    static BenchLibrary library;
    return library;
}

// Fib(0) is 0 and Fib(1) is 1, so an argument of 30 gives 832040.
[[gnu::noinline]] int32_t FibDirectly(int32_t n) { return n < 2 ? n : FibDirectly(n - 1) + FibDirectly(n - 2); }

// The rate multiplies the amount by the iterations and divides by the time, and the inversion
// turns that into seconds per instruction: 4 * 10^8 instructions in an iteration of 0.4 s show as
// 1 ns. A native loop is divided by the same bytecode count.
void PerInstruction(benchmark::State& run) {
    run.counters["per instruction"] =
        benchmark::Counter(double{LoopCount} * LoopInstructions,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A hash run counts 20000000 * 6 = 1.2 * 10^8 instructions and a falling body run 1.6 * 10^8.
void PerArithmeticInstruction(benchmark::State& run, int32_t instructions) {
    run.counters["per instruction"] =
        benchmark::Counter(double{ArithmeticLoopCount} * instructions,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PerCall(benchmark::State& run) {
    run.counters["per call"] =
        benchmark::Counter(FibCalls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Baseline: the loop in C++, its counter kept in a register but not folded away.
void BM_CountingLoopNative(benchmark::State& run) {
    for (auto _ : run) {
        int32_t i = 0;
        while (i < LoopCount) {
            i = i + 1;
            benchmark::DoNotOptimize(i);
        }
        benchmark::DoNotOptimize(i);
    }
    PerInstruction(run);
}
// The iteration count is fixed because a single iteration already takes 100000000 steps.
BENCHMARK(BM_CountingLoopNative)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CountingLoopScript(benchmark::State& run) {
    BenchLibrary& library = Library();
    for (auto _ : run) benchmark::DoNotOptimize(library.Run(library.Count, LoopCount));
    PerInstruction(run);
}
BENCHMARK(BM_CountingLoopScript)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the recursion in C++.
void BM_FibNative(benchmark::State& run) {
    int32_t n = FibArgument;
    for (auto _ : run) {
        // Makes n opaque to the compiler, which could otherwise work out the constant result ahead
        // of the loop.
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(FibDirectly(n));
    }
    PerCall(run);
}
BENCHMARK(BM_FibNative)->Unit(benchmark::kMillisecond);

void BM_FibScript(benchmark::State& run) {
    BenchLibrary& library = Library();
    for (auto _ : run) benchmark::DoNotOptimize(library.Run(library.Fib, FibArgument));
    PerCall(run);
}
BENCHMARK(BM_FibScript)->Unit(benchmark::kMillisecond);

// Baseline: the hash in C++, the limit hidden from the optimiser.
void BM_HashLoopNative(benchmark::State& run) {
    int32_t limit = ArithmeticLoopCount;
    for (auto _ : run) {
        benchmark::DoNotOptimize(limit);
        benchmark::DoNotOptimize(HashDirectly(limit));
    }
    PerArithmeticInstruction(run, HashInstructions);
}
BENCHMARK(BM_HashLoopNative)->Unit(benchmark::kMillisecond);

void BM_HashLoopScript(benchmark::State& run) {
    BenchLibrary& library = Library();
    for (auto _ : run) benchmark::DoNotOptimize(library.Run(library.Hash, ArithmeticLoopCount));
    PerArithmeticInstruction(run, HashInstructions);
}
BENCHMARK(BM_HashLoopScript)->Unit(benchmark::kMillisecond);

// Baseline: the falling body in C++ single precision.
void BM_FallingBodyNative(benchmark::State& run) {
    int32_t steps = ArithmeticLoopCount;
    for (auto _ : run) {
        benchmark::DoNotOptimize(steps);
        benchmark::DoNotOptimize(FallDirectly(steps));
    }
    PerArithmeticInstruction(run, FallInstructions);
}
BENCHMARK(BM_FallingBodyNative)->Unit(benchmark::kMillisecond);

void BM_FallingBodyScript(benchmark::State& run) {
    BenchLibrary& library = Library();
    // Names Real3 because Run reads an int32_t by default.
    for (auto _ : run) benchmark::DoNotOptimize(library.Run<Real3>(library.Fall, ArithmeticLoopCount));
    PerArithmeticInstruction(run, FallInstructions);
}
BENCHMARK(BM_FallingBodyScript)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Mivra
