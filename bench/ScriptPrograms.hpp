#pragma once

#include <cstdint>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Project.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

// The script programs of the benchmarks: recursive calls, an integer loop, method calls, string
// building and particles moved through arrays of vectors, compiled by the whole pipeline.

namespace Mivra {

inline constexpr int32_t FibArgument = 32;
inline constexpr int32_t LoopCount = 30000000;
inline constexpr int32_t CallCount = 10000000;
inline constexpr int32_t PieceCount = 1000000;
inline constexpr int32_t ParticleSteps = 2000;
// Particles whose height stays above 0 after ParticleSteps steps: those that start rising at
// 10 per second or faster.
inline constexpr int32_t ParticlesAbove = 500;

inline constexpr char ProgramSource[] = R"(
class Counter
{
  var Value : Integer = 0;

  function Add(amount : Integer)
  {
    this.Value += amount;
  }
}

class Program
{
  [Static]
  function Fib(n : Integer) : Integer
  {
    if (n < 2) { return n; }
    return Program.Fib(n - 1) + Program.Fib(n - 2);
  }

  [Static]
  function Loop(count : Integer) : Integer
  {
    var total = 0;
    for (var i = 0; i < count; ++i) { total += i & 7; }
    return total;
  }

  [Static]
  function Calls(count : Integer) : Integer
  {
    var counter = new Counter();
    for (var i = 0; i < count; ++i) { counter.Add(1); }
    return counter.Value;
  }

  // 1 000 particles in two arrays, positions and velocities, moved for the steps of a
  // millisecond under gravity: a Get and a Set on each array per particle and step.
  [Static]
  function Particles(steps : Integer) : Integer
  {
    var count = 1000;
    var positions = new Array[Real3](count);
    var velocities = new Array[Real3](count);
    for (var i = 0; i < count; ++i)
    {
      positions.Set(i, Real3(i, 0, 0));
      velocities.Set(i, Real3(1, i % 20, -1));
    }
    var step = 0.001;
    var fall = Real3(0, -9.8, 0) * step;
    for (var s = 0; s < steps; ++s)
    {
      for (var i = 0; i < count; ++i)
      {
        var velocity = velocities.Get(i) + fall;
        velocities.Set(i, velocity);
        positions.Set(i, positions.Get(i) + velocity * step);
      }
    }
    var above = 0;
    for (var i = 0; i < count; ++i)
    {
      if (positions.Get(i).Y > 0) { ++above; }
    }
    return above;
  }

  [Static]
  function Build(count : Integer) : Integer
  {
    var builder = new StringBuilder();
    for (var i = 0; i < count; ++i) { builder.Write("x"); }
    return builder.ToString().ByteCount;
  }
}
)";

// Benchmark programs, compiled once and linked into a state of their own: by default those of
// ProgramSource, whose static functions are members of the class Program.
class CompiledPrograms {
public:
    explicit CompiledPrograms(const char* source = ProgramSource, const char* className = "Program") {
        SetupLanguage();
        Project project(&errors);
        project.AddCodeFromString(Vorn::String(source), Vorn::String("ScriptBench.mv"), nullptr);
        Module module;
        module.PushBack(project.Compile(Vorn::String("Bench"), Module(), false));
        state = module.Link();
        program = (*module.Back())->TypesByName.FindValue(Vorn::String(className), nullptr);
    }
    ~CompiledPrograms() { delete state; }

    ExecutableState* State() const { return state; }

    // The static function of the class of the name.
    Function* StaticFunction(const char* name) const {
        return *(*program->GetOverloadedStaticFunctions(Vorn::String(name)))[0];
    }

    // Runs the static function with the one Integer argument; its Integer result.
    int32_t Run(const char* name, int32_t argument) {
        Function* function = StaticFunction(name);
        ExceptionReport report;
        Call call(function, state);
        call.Set(0, argument);
        call.Invoke(report);
        return report.HasPendingException() ? -1 : call.Get<int32_t>(Call::ReturnIndex);
    }

private:
    CompilationErrors errors;
    BoundType* program = nullptr;
    ExecutableState* state = nullptr;
};

}  // namespace Mivra
