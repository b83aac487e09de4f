#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "LuaBaseline.hpp"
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

// Hand-assembled bytecode against the same work in plain C++ and in the Lua 5.4 interpreter
// ("lua5.4 -e", measured as a whole process), in one run. Counters give the time per bytecode
// instruction of the loops, per script call of Fib and per iteration of the method-call loop.

namespace Mivra {
namespace {

constexpr int32_t LoopCount = 100000000;
// The loop's instructions per iteration (WriteCountingLoop).
constexpr int32_t LoopInstructions = 4;
// The arithmetic loops: Integer (WriteHashLoop) and Real3 (WriteFallingBody), with their
// instructions per iteration.
constexpr int32_t ArithmeticLoopCount = 20000000;
constexpr int32_t HashInstructions = 6;
constexpr int32_t FallInstructions = 8;
constexpr int32_t FibArgument = 30;
constexpr int32_t FibResult = 832040;
// Fib(30) makes 2 * Fib(31) - 1 calls, the first one included.
constexpr double FibCalls = 2.0 * 1346269 - 1;
// Lua runs Fib this many times in one process, so that its start-up hardly counts.
constexpr int32_t LuaFibRuns = 10;
constexpr int32_t MethodCallCount = 10000000;

// Sets the language up before the library's members are made: the state takes its handle
// managers from it.
struct LanguageReady {
    LanguageReady() { SetupLanguage(); }
};

// The counting loop, Fib and the method-call loop on a state of their own.
class BenchLibrary : LanguageReady {
public:
    BenchLibrary() {
        BoundType* owner = builder.CreateBoundType(Vorn::String("Bench"), BoundType::ReferenceType, 1, 0);
        BoundType* counter = builder.CreateBoundType(Vorn::String("Counter"), BoundType::ReferenceType, 16, 0);
        counter->IsNative = 0;
        BoundType* integer = TypeId<int32_t>();
        Count = builder.AddBoundFunction(owner, Vorn::String("Count"), ExecuteScriptFunction, OneParameter(integer),
                                         integer, LibraryBuilder::StaticOption, {});
        Fib = builder.AddBoundFunction(owner, Vorn::String("Fib"), ExecuteScriptFunction, OneParameter(integer),
                                       integer, LibraryBuilder::StaticOption, {});
        Hash = builder.AddBoundFunction(owner, Vorn::String("Hash"), ExecuteScriptFunction, OneParameter(integer),
                                        integer, LibraryBuilder::StaticOption, {});
        Fall = builder.AddBoundFunction(owner, Vorn::String("Fall"), ExecuteScriptFunction, OneParameter(integer),
                                        Core::GetInstance().Real3Type, LibraryBuilder::StaticOption, {});
        // CallMethod(count, counter) calls counter.Add(i) in every iteration.
        CallMethod = builder.AddBoundFunction(owner, Vorn::String("CallMethod"), ExecuteScriptFunction,
                                              TwoParameters(integer, counter), integer, LibraryBuilder::StaticOption,
                                              {});
        // Add(x) is the counter's first field plus x.
        Function* add = builder.AddBoundFunction(counter, Vorn::String("Add"), ExecuteScriptFunction,
                                                 OneParameter(integer), integer, 0, {});
        builder.ComputeFunctionSizes();
        WriteCountingLoop(Count);
        WriteFib(Fib);
        WriteHashLoop(Hash);
        WriteFallingBody(Fall);
        WriteCountingLoop(CallMethod, [&](Assembler& code, Operand i) {
            int32_t sum = code.Slot(4);
            code.CallDelegate(code.InstanceDelegate(add, code.Parameter(1)), add,
                              {{Instruction::CopyInteger, i}}, Instruction::CopyInteger, sum);
        });
        {
            Assembler code(add);
            int32_t sum = code.Slot(4);
            code.Binary(Instruction::AddInteger, Assembler::Field(code.This().Offset, 0), code.Parameter(0), sum);
            code.ReturnValue(Instruction::CopyInteger, Assembler::Local(sum));
        }
        library = builder.CreateLibrary();
        ExceptionReport report;
        counterObject = state.AllocateHeapObject(counter, report, 0);
    }

    template <typename Result = int32_t>
    Result Run(Function* function, int32_t argument) {
        ExceptionReport report;
        Call call(function, &state);
        call.Set(0, argument);
        if (function == CallMethod) call.SetHandle(1, counterObject);
        call.Invoke(report);
        return call.Get<Result>(Call::ReturnIndex);
    }

    Function* Count;
    Function* Fib;
    Function* Hash;
    Function* Fall;
    Function* CallMethod;

private:
    LibraryBuilder builder{Vorn::String("ExecutorBench")};
    LibraryRef library;
    ExecutableState state;
    Handle counterObject;
};

BenchLibrary& Library() {
    static BenchLibrary library;
    return library;
}

[[gnu::noinline]] int32_t FibDirectly(int32_t n) { return n < 2 ? n : FibDirectly(n - 1) + FibDirectly(n - 2); }

// Runs the library's script function once per iteration; a wrong result, from a run that raised,
// is reported as an error.
void RunScript(benchmark::State& run, Function* BenchLibrary::*function, int32_t argument, int32_t expected) {
    BenchLibrary& library = Library();
    for (auto _ : run) {
        if (library.Run(library.*function, argument) != expected) {
            run.SkipWithError("the script gave a wrong result");
            break;
        }
    }
}

// The time per unit of work, for count units per iteration.
void Per(benchmark::State& run, const char* unit, double count) {
    run.counters[unit] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PerInstruction(benchmark::State& run) { Per(run, "per instruction", double{LoopCount} * LoopInstructions); }
void PerCall(benchmark::State& run, double calls = FibCalls) { Per(run, "per call", calls); }
void PerMethodCall(benchmark::State& run) { Per(run, "per iteration", double{MethodCallCount}); }
void PerArithmeticInstruction(benchmark::State& run, int32_t instructions) {
    Per(run, "per instruction", double{ArithmeticLoopCount} * instructions);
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
BENCHMARK(BM_CountingLoopNative)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the same while loop in Lua, its time per iteration shared out over the four
// instructions of the script loop.
void BM_CountingLoopLua(benchmark::State& run) {
    RunLuaProcess(run, "local i = 0 while i < " + std::to_string(LoopCount) + " do i = i + 1 end");
    PerInstruction(run);
}
BENCHMARK(BM_CountingLoopLua)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CountingLoopScript(benchmark::State& run) {
    RunScript(run, &BenchLibrary::Count, LoopCount, LoopCount);
    PerInstruction(run);
}
BENCHMARK(BM_CountingLoopScript)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the recursion in C++.
void BM_FibNative(benchmark::State& run) {
    int32_t n = FibArgument;
    for (auto _ : run) {
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(FibDirectly(n));
    }
    PerCall(run);
}
BENCHMARK(BM_FibNative)->Unit(benchmark::kMillisecond);

// Baseline: the recursion in Lua, through a local function as a Lua programmer writes it.
void BM_FibLua(benchmark::State& run) {
    RunLuaProcess(run, "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
                "for r = 1, " + std::to_string(LuaFibRuns) + " do fib(" + std::to_string(FibArgument) + ") end");
    PerCall(run, FibCalls * LuaFibRuns);
}
BENCHMARK(BM_FibLua)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FibScript(benchmark::State& run) {
    RunScript(run, &BenchLibrary::Fib, FibArgument, FibResult);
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
    for (auto _ : run) benchmark::DoNotOptimize(library.Run<Real3>(library.Fall, ArithmeticLoopCount));
    PerArithmeticInstruction(run, FallInstructions);
}
BENCHMARK(BM_FallingBodyScript)->Unit(benchmark::kMillisecond);

// Baseline: a method call on a table in Lua, its result kept in a local.
void BM_MethodCallLua(benchmark::State& run) {
    RunLuaProcess(run, "local o = {v = 1} function o:add(x) return self.v + x end local s "
                "for i = 0, " + std::to_string(MethodCallCount - 1) + " do s = o:add(i) end");
    PerMethodCall(run);
}
BENCHMARK(BM_MethodCallLua)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loop's iteration: a scope, an instance delegate on the object, the call with one argument
// and the copy of its result.
void BM_MethodCallScript(benchmark::State& run) {
    RunScript(run, &BenchLibrary::CallMethod, MethodCallCount, MethodCallCount);
    PerMethodCall(run);
}
BENCHMARK(BM_MethodCallScript)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Mivra
