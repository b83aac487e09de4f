/*
 * Times small programs in the script executor and in Lua, and then the script compiler on one
 * large generated source. Both sides take their sizes from the same constants and check the same
 * result, in RunScript for scripts and by an assert in the Lua text, so a wrong answer is not just
 * reported as a fast one. The executor benchmarks share one set of compiled programs, built on
 * first use. The compiler benchmarks share a source generator that also counts the lines from
 * which their rates are computed.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "LuaBaseline.hpp"
#include "ScriptPrograms.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Project.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"

// Script source compiled by the whole pipeline and run by the executor, against the same
// programs run by the Lua 5.4 interpreter (a whole "lua5.4 -e" process each) in one run; and the
// compiler's speed in lines per second against the tokenizer's alone on the same source.

namespace Mivra {
namespace {

// The first caller pays for building the programs. RunScript calls this before its loop, so that
// cost stays out of the timing.
CompiledPrograms& Programs() {
    static CompiledPrograms programs;
    return programs;
}

void RunScript(benchmark::State& run, const char* function, int32_t argument, int32_t expected) {
    CompiledPrograms& programs = Programs();
    for (auto _ : run) {
        if (programs.Run(function, argument) != expected) {
            // After SkipWithError the loop has to be left at once, hence the break.
            run.SkipWithError("the script gave a wrong result");
            break;
        }
    }
}

// Turns a constant into decimal text for splicing into Lua source.
const std::string N(int32_t count) { return std::to_string(count); }

void BM_RecursiveFibLua(benchmark::State& run) {
    // 2178309 is fib(32), so FibArgument has to be 32. Changing it means changing the result here
    // and in the compiled variant.
    RunLuaProcess(run, "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
                "assert(fib(" + N(FibArgument) + ") == 2178309)");
}
// Lua works in a process of its own, whose processor time is not charged to this one, so wall time
// is measured.
BENCHMARK(BM_RecursiveFibLua)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecursiveFibCompiled(benchmark::State& run) { RunScript(run, "Fib", FibArgument, 2178309); }
BENCHMARK(BM_RecursiveFibCompiled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IntegerLoopLua(benchmark::State& run) {
    // Lua's for includes its upper bound, hence LoopCount - 1. The values of i & 7 run from 0 to 7
    // and add up to 28 per eight steps, so 16 steps give 56. The formula is exact only if
    // LoopCount is a multiple of 8.
    RunLuaProcess(run, "local total = 0 for i = 0, " + N(LoopCount - 1) + " do total = total + (i & 7) end "
                "assert(total == " + N(LoopCount / 8 * 28) + ")");
}
BENCHMARK(BM_IntegerLoopLua)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IntegerLoopCompiled(benchmark::State& run) { RunScript(run, "Loop", LoopCount, LoopCount / 8 * 28); }
BENCHMARK(BM_IntegerLoopCompiled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MethodCallsLua(benchmark::State& run) {
    // The counter table holds only its value; add is found through the metatable's __index on each
    // call.
    RunLuaProcess(run, "local Counter = {} Counter.__index = Counter "
                "function Counter:add(amount) self.value = self.value + amount end "
                "local counter = setmetatable({value = 0}, Counter) "
                "for i = 1, " + N(CallCount) + " do counter:add(1) end "
                "assert(counter.value == " + N(CallCount) + ")");
}
BENCHMARK(BM_MethodCallsLua)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MethodCallsCompiled(benchmark::State& run) { RunScript(run, "Calls", CallCount, CallCount); }
BENCHMARK(BM_MethodCallsCompiled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StringBuildingLua(benchmark::State& run) {
    // The pieces are joined once at the end. Each is one byte long, so the length of the result
    // equals their number.
    RunLuaProcess(run, "local pieces = {} for i = 1, " + N(PieceCount) + " do pieces[i] = 'x' end "
                "assert(#table.concat(pieces) == " + N(PieceCount) + ")");
}
BENCHMARK(BM_StringBuildingLua)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StringBuildingCompiled(benchmark::State& run) { RunScript(run, "Build", PieceCount, PieceCount); }
BENCHMARK(BM_StringBuildingCompiled)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Lua program keeps a table per particle and updates its fields in place, as a Lua
// programmer would.
void BM_ParticlesLua(benchmark::State& run) {
    // Lua counts from 1, so i - 1 gives particle 6 a starting x of 5 and an upward speed of 5.
    // Speed changes before position: its first step lowers the speed by 0.0098 to 4.9902 and lifts
    // y to 0.0049902. ParticlesAbove is the number left above zero after all steps, so it depends
    // on ParticleSteps.
    RunLuaProcess(run, "local count, steps, step = 1000, " + N(ParticleSteps) + ", 0.001 "
                "local positions, velocities = {}, {} "
                "for i = 1, count do "
                "positions[i] = {x = i - 1, y = 0, z = 0} "
                "velocities[i] = {x = 1, y = (i - 1) % 20, z = -1} end "
                "local fx, fy, fz = 0 * step, -9.8 * step, 0 * step "
                "for s = 1, steps do for i = 1, count do "
                "local v, p = velocities[i], positions[i] "
                "v.x, v.y, v.z = v.x + fx, v.y + fy, v.z + fz "
                "p.x, p.y, p.z = p.x + v.x * step, p.y + v.y * step, p.z + v.z * step end end "
                "local above = 0 "
                "for i = 1, count do if positions[i].y > 0 then above = above + 1 end end "
                "assert(above == " + N(ParticlesAbove) + ")");
}
BENCHMARK(BM_ParticlesLua)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParticlesCompiled(benchmark::State& run) { RunScript(run, "Particles", ParticleSteps, ParticlesAbove); }
BENCHMARK(BM_ParticlesCompiled)->Unit(benchmark::kMillisecond)->UseRealTime();

// A large source: classes of fields, a constructor and functions with loops, branches, calls
// and interpolation.
std::string GeneratedSource(int32_t classCount, int32_t& lines) {
    std::string source;
    for (int32_t i = 0; i < classCount; ++i) {
        // The same name serves as the class, its default text, the return type of Make and the
        // type Make creates, so each class refers only to itself.
        std::string name = "Generated" + N(i);
        source += "class " + name + "\n{\n"
                  "  var Count : Integer = 0;\n"
                  "  var Scale : Real = 1.5;\n"
                  "  var Name : String = \"" + name + "\";\n\n"
                  "  constructor(count : Integer)\n  {\n    this.Count = count;\n  }\n\n"
                  "  function Step(amount : Integer) : Integer\n  {\n"
                  "    var total = 0;\n"
                  "    for (var i = 0; i < amount; ++i)\n    {\n"
                  "      if (i % 3 == 0) { total += i * 2; }\n"
                  "      else { total -= 1; }\n"
                  "    }\n"
                  "    this.Count += total;\n"
                  "    return total;\n  }\n\n"
                  "  function Describe() : String\n  {\n"
                  "    return \"`this.Name` has `this.Count` at `this.Scale * 2.0`\";\n  }\n\n"
                  "  [Static]\n  function Make(count : Integer) : " + name + "\n  {\n"
                  "    var made = new " + name + "(count);\n"
                  "    made.Step(count + 1);\n"
                  "    return made;\n  }\n}\n\n";
    }
    // The caller's value is overwritten. Each generated line ends in a newline, so counting these
    // gives the lines, blank ones included: 37 per class.
    lines = 0;
    for (char c : source) lines += c == '\n' ? 1 : 0;
    return source;
}

// At 37 lines each, 500 classes make 18500 lines.
constexpr int32_t GeneratedClasses = 500;

void LinesPerSecond(benchmark::State& run, int32_t lines) {
    // The value is per iteration; the library multiplies it by the iterations and divides by the
    // time. Ten iterations over 18500 lines in half a second show as 370000 per second.
    run.counters["lines"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
}

// The baseline: tokenizing the source alone.
void BM_TokenizeGeneratedProgram(benchmark::State& run) {
    SetupLanguage();
    int32_t lines = 0;
    // Generating the source also sets lines, which is read after the loop. Both happen outside the
    // timed part.
    CodeEntry entry{Vorn::String(GeneratedSource(GeneratedClasses, lines).c_str()), Vorn::String("Generated.mv"),
                    nullptr};
    for (auto _ : run) {
        CompilationErrors errors;
        TokenStore store;
        Tokenizer tokenizer(&errors, store);
        Vorn::Array<Token> tokens;
        Vorn::Array<Token> comments;
        tokenizer.Tokenize(entry, tokens, comments);
        benchmark::DoNotOptimize(tokens.Size());
    }
    LinesPerSecond(run, lines);
}
BENCHMARK(BM_TokenizeGeneratedProgram)->Unit(benchmark::kMillisecond);

void BM_CompileGeneratedProgram(benchmark::State& run) {
    SetupLanguage();
    int32_t lines = 0;
    Vorn::String source(GeneratedSource(GeneratedClasses, lines).c_str());
    for (auto _ : run) {
        // A new project each time means that code added in earlier iterations is not compiled
        // again.
        CompilationErrors errors;
        Project project(&errors);
        project.AddCodeFromString(source, Vorn::String("Generated.mv"), nullptr);
        LibraryRef library = project.Compile(Vorn::String("Generated"), Module(), false);
        // An empty library is how a failed compilation shows here, and its time would say nothing
        // about the compiler's speed.
        if (library.IsEmpty()) {
            run.SkipWithError("the generated source did not compile");
            break;
        }
    }
    LinesPerSecond(run, lines);
}
BENCHMARK(BM_CompileGeneratedProgram)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Mivra
