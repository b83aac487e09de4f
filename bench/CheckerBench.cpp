#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "CheckedPrograms.hpp"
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

// The baseline of the whole pipeline: the Lua 5.4 compiler reading the same classes in Lua, of
// the same size ("luac5.4 -p"), measured as a whole process.
void BM_LuacParseCheckedShape(benchmark::State& state) {
    Mivra::RunLuacProcess(state, CheckedLuaProgram(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_LuacParseCheckedShape)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
