#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "LuaBaseline.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Project.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/parser/Parser.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/LibraryRef.hpp"
#include "script/types/Module.hpp"

namespace {

// A script source of about the given size that checks without errors against the Core library:
// classes like the game's own, with members, properties, events, a base class, constructors and
// functions whose statements use most statement and expression forms, calls with conversions and
// named arguments among them.
std::string CheckedProgram(size_t size) {
    std::string source = "class Actor { var Name : String; constructor(speed : Real) { } }\n";
    for (int index = 0; source.size() < size; ++index) {
        std::string number = std::to_string(index);
        source += "// Enemy number " + number + ", spawned by the level.\n";
        source += "[Serialized]\nclass Enemy" + number + " : Actor\n{\n";
        source += "  [Property] var Speed : Real = " + number + ".5;\n";
        source += "  var Health : Integer = 100;\n";
        source += "  var Points : DoubleInteger;\n";
        source += "  sends Died : Integer;\n";
        source += "  var Score : DoubleInteger { get { return this.Points * 2d; } set { this.Points = value; } }\n";
        source += "  constructor(speed : Real) : base(speed) { this.Speed = speed; }\n";
        source += "  [Virtual] function Update(delta : Real) : Boolean\n  {\n";
        source += "    var step = this.Speed * delta * 1.0e-2 + (this.Health as Real) / 3.0;\n";
        source += "    if (this.Health <= 0 && step >= 0.25) { this.Score += 1d; return false; }\n";
        source += "    else if (this.Health > 50) { this.Heal(amount: 2, delay: 0.5); }\n";
        source += "    else { this.Health -= 1; }\n";
        source += "    this.Name = \"Enemy `this.Health` of " + number + "\";\n";
        source += "    for (var i = 0; i < 10; i += 1) { this.Heal(i, 1); }\n";
        source += "    while (step > 1.0) { step = step / 2.0; }\n";
        source += "    Console.WriteLine(this.Name, step);\n";
        source += "    return step < 0.5 || !(this.Health == 0);\n";
        source += "  }\n";
        source += "  function Heal(amount : Integer, delay : Real) { this.Health += amount; }\n}\n\n";
    }
    return source;
}

struct Program {
    explicit Program(size_t size)
        : source(CheckedProgram(size)),
          entry{Vorn::String(source.data(), static_cast<uint32_t>(source.size())), Vorn::String("Generated.mv"),
                nullptr} {
        Mivra::Tokenizer tokenizer(&errors, store);
        Vorn::Array<Mivra::Token> comments;
        tokenizer.Tokenize(entry, tokens, comments);
        tokens.PushBack(tokenizer.EndToken);
    }

    // Parses the tokens into the tree and links its parents, as the project does.
    void Parse(Mivra::SyntaxTree& tree) {
        Mivra::TreeRecord record{tree.Root, nullptr};
        Mivra::Parser(&errors).ParseTokens(tokens, record, false);
        Mivra::FixParentPointers(tree.Root, nullptr);
        if (errors.WasError) std::abort();
    }

    std::string source;
    Mivra::CodeEntry entry;
    Mivra::CompilationErrors errors;
    Mivra::TokenStore store;
    Vorn::Array<Mivra::Token> tokens;
    // Holds the Core library, which the language set-up must have built first.
    Mivra::Module module;
};

// The baseline: parsing the program from tokens read once, and freeing the tree.
void BM_ParseProgramToCheck(benchmark::State& state) {
    Mivra::SetupLanguage();
    Program program(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Mivra::SyntaxTree tree;
        program.Parse(tree);
        benchmark::DoNotOptimize(tree.Root->Classes.Size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(program.source.size()));
}
BENCHMARK(BM_ParseProgramToCheck)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Parsing and type checking into a library that is then freed with the tree.
void BM_ParseAndCheckProgram(benchmark::State& state) {
    Mivra::SetupLanguage();
    Program program(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Mivra::SyntaxTree tree;
        program.Parse(tree);
        Mivra::LibraryBuilder builder{Vorn::String("Bench")};
        Mivra::TypeChecker(&program.errors).Check(tree.Root, builder, nullptr, program.module);
        if (program.errors.WasError) std::abort();
        benchmark::DoNotOptimize(builder.TypesByName.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(program.source.size()));
}
BENCHMARK(BM_ParseAndCheckProgram)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The whole pipeline as a game compiles its scripts: tokenizing, parsing, checking and
// generating code into a library, which is then freed.
void BM_CompileProgram(benchmark::State& state) {
    Mivra::SetupLanguage();
    const std::string source = CheckedProgram(static_cast<size_t>(state.range(0)));
    const Vorn::String code(source.data(), static_cast<uint32_t>(source.size()));
    Mivra::Module module;
    for (auto _ : state) {
        Mivra::CompilationErrors errors;
        Mivra::Project project(&errors);
        project.AddCodeFromString(code, Vorn::String("Generated.mv"), nullptr);
        Mivra::LibraryRef library = project.Compile(Vorn::String("Bench"), module, false);
        if (library.IsEmpty()) std::abort();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_CompileProgram)->Arg(256 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// The same classes written in Lua 5.4, line for line: fields in a table, the property as a
// getter and setter, the constructor as a function that builds the object.
std::string CheckedLuaProgram(size_t size) {
    std::string source = "Actor = {}\nfunction Actor.new(speed) local self = setmetatable({}, {__index = Actor}) return self end\n";
    for (int index = 0; source.size() < size; ++index) {
        std::string number = std::to_string(index);
        std::string name = "Enemy" + number;
        source += "-- Enemy number " + number + ", spawned by the level.\n";
        source += name + " = setmetatable({}, {__index = Actor})\n";
        source += name + ".Speed = " + number + ".5\n";
        source += name + ".Health = 100\n";
        source += name + ".Points = 0\n";
        source += name + ".Died = {}\n";
        source += "function " + name + ":GetScore() return self.Points * 2 end function " + name +
                  ":SetScore(value) self.Points = value end\n";
        source += "function " + name + ".new(speed) local self = Actor.new(speed) self.Speed = speed return self end\n";
        source += "function " + name + ":Update(delta)\n";
        source += "    local step = self.Speed * delta * 1.0e-2 + self.Health / 3.0\n";
        source += "    if self.Health <= 0 and step >= 0.25 then self:SetScore(self:GetScore() + 1) return false\n";
        source += "    elseif self.Health > 50 then self:Heal(2, 0.5)\n";
        source += "    else self.Health = self.Health - 1 end\n";
        source += "    self.Name = \"Enemy \" .. self.Health .. \" of " + number + "\"\n";
        source += "    for i = 0, 9 do self:Heal(i, 1) end\n";
        source += "    while step > 1.0 do step = step / 2.0 end\n";
        source += "    print(self.Name, step)\n";
        source += "    return step < 0.5 or not (self.Health == 0)\n";
        source += "end\n";
        source += "function " + name + ":Heal(amount, delay) self.Health = self.Health + amount end\n\n";
    }
    return source;
}

// The baseline of the whole pipeline: the Lua 5.4 compiler reading the same classes in Lua, of
// the same size ("luac5.4 -p"), measured as a whole process.
void BM_LuacParseCheckedShape(benchmark::State& state) {
    Mivra::RunLuacProcess(state, CheckedLuaProgram(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_LuacParseCheckedShape)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
