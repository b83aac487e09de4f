/*
 * Measures how fast the script tokenizer reads generated source, with the Lua compiler on a
 * matching source as the baseline. Both generators append numbered classes until the asked size is
 * reached, so the input is the same in every run and needs no files. The tokenizer runs inside
 * this process and reports bytes per second; the Lua side is timed as a separate process.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "LuaBaseline.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Tokenizer.hpp"

namespace {

// A script source of about the given size made of classes like the game's own: members,
// functions, comments, strings with interpolation and numbers of every kind.
std::string GeneratedSource(size_t size) {
    std::string source;
    // The size is tested only before a class is begun, so the source always ends with a complete
    // class and may be longer than asked by less than one class.
    for (int index = 0; source.size() < size; ++index) {
        std::string number = std::to_string(index);
        source += "// Enemy number " + number + ", spawned by the level.\r\n";
        source += "class Enemy" + number + " : Actor\r\n{\r\n";
        source += "  [Property] var Speed : Real = " + number + ".5;\r\n";
        source += "  var Health : Integer = 100;\r\n";
        source += "  var Score : DoubleInteger = " + number + "d;\r\n";
        // A comment inside a comment, so the tokenizer has to count depth: ending at the first
        // closing mark would leave "towards the player." as code.
        source += "  /* Moves the enemy /* nested */ towards the player. */\r\n";
        source += "  function Update(delta : Real)\r\n  {\r\n";
        source += "    var step = this.Speed * delta * 1.0e-2d;\r\n";
        source += "    if (this.Health <= 0 && step >= 0.25) { this.Score += 1; return; }\r\n";
        // The backticks enclose an interpolated expression. The doubled backslash leaves an escape
        // sequence in the script's string instead of a line break.
        source += "    this.Name = \"Enemy `this.Health` of " + number + "\\n\";\r\n";
        source += "    foreach (var child in this.Children) { child.Position.x -= step; }\r\n";
        source += "  }\r\n}\r\n\r\n";
    }
    return source;
}

void BM_TokenizeGeneratedSource(benchmark::State& state) {
    const std::string source = GeneratedSource(static_cast<size_t>(state.range(0)));
    const Mivra::CodeEntry entry{Vorn::String(source.data(), static_cast<uint32_t>(source.size())),
                                 Vorn::String("Generated.mv"), nullptr};
    for (auto _ : state) {
        // Errors, store and token lists are new in each iteration, so no pass profits from memory
        // grown by an earlier one. Making and freeing them is part of the time.
        Mivra::CompilationErrors errors;
        Mivra::TokenStore store;
        Mivra::Tokenizer tokenizer(&errors, store);
        Vorn::Array<Mivra::Token> tokens;
        Vorn::Array<Mivra::Token> comments;
        bool ok = tokenizer.Tokenize(entry, tokens, comments);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(tokens.Size());
    }
    // Uses the real length of the source, which is a little more than the argument.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
// 256 << 10 is 256 KiB and 4 << 20 is 4 MiB; the two show whether the time grows in step with the
// size.
BENCHMARK(BM_TokenizeGeneratedSource)->Arg(256 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// The same classes written in Lua 5.4, line for line, as the baseline's input.
std::string GeneratedLuaSource(size_t size) {
    std::string source;
    for (int index = 0; source.size() < size; ++index) {
        std::string number = std::to_string(index);
        std::string name = "Enemy" + number;
        source += "-- Enemy number " + number + ", spawned by the level.\r\n";
        // Actor is not defined anywhere in the source, which does no harm because the file is
        // parsed and not run.
        source += name + " = setmetatable({}, {__index = Actor})\r\n";
        source += name + ".Speed = " + number + ".5\r\n";
        source += name + ".Health = 100\r\n";
        source += name + ".Score = " + number + "\r\n";
        // Lua's long comments do not nest. The inner brackets carry an equals sign, so they are
        // plain text and the comment ends only at the final pair.
        source += "--[[ Moves the enemy --[=[ nested ]=] towards the player. ]]\r\n";
        source += "function " + name + ":Update(delta)\r\n";
        source += "    local step = self.Speed * delta * 1.0e-2\r\n";
        // Lua allows return only as the last statement of a block, so it stands directly before
        // end.
        source += "    if self.Health <= 0 and step >= 0.25 then self.Score = self.Score + 1; return end\r\n";
        source += "    self.Name = \"Enemy \" .. self.Health .. \" of " + number + "\\n\"\r\n";
        source += "    for _, child in ipairs(self.Children) do child.Position.x = child.Position.x - step end\r\n";
        source += "end\r\n\r\n";
    }
    return source;
}

// The baseline: the Lua 5.4 compiler reading a source of the same size and shape, which it
// tokenizes, parses and turns into bytecode ("luac5.4 -p"), measured as a whole process.
void BM_LuacParseGeneratedSource(benchmark::State& state) {
    Mivra::RunLuacProcess(state, GeneratedLuaSource(static_cast<size_t>(state.range(0))));
}
// The same size as the larger tokenizer run, so the two can be set side by side.
BENCHMARK(BM_LuacParseGeneratedSource)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
