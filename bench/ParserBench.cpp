/*
 * Measures how fast generated script source becomes tokens, and tokens become a syntax tree. A
 * Program holds the text and the code entry made from it, and its Tokenize fills the token array
 * and store that the parser then reads. Three benchmarks time tokenizing, tokenizing with parsing,
 * and parsing tokens prepared before the clock starts, so the cost of the two stages can be told
 * apart. The argument of a run is a source size in bytes, while the reported rate uses the length
 * of the text really generated.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/parser/Parser.hpp"
#include "support/Memory.hpp"

namespace {

// A script source of about the given size that parses without errors, made of classes like the
// game's own: attributes, members, properties, constructors and functions whose statements use
// every kind of statement and most expression forms.
std::string GeneratedProgram(size_t size) {
    // The size is tested before each whole class, so the text ends at a class boundary and may run
    // past the requested size by less than one class. A size of 0 gives an empty text.
    std::string source;
    for (int index = 0; source.size() < size; ++index) {
        // The number keeps class names distinct and varies the literals: index 7 gives class
        // Enemy7 with a Speed of 7.5.
        std::string number = std::to_string(index);
        source += "// Enemy number " + number + ", spawned by the level.\n";
        source += "[Serialized]\nclass Enemy" + number + " : Actor\n{\n";
        source += "  [Property] var Speed : Real = " + number + ".5;\n";
        source += "  var Health : Integer = 100;\n";
        source += "  var Targets : Array[Vector3] = new Array[Vector3]();\n";
        source += "  sends Died : DeathEvent;\n";
        source += "  var Score : DoubleInteger { get { return this.Points * 2d; } set { this.Points = value; } }\n";
        source += "  constructor(speed : Real) : base(speed) { this.Speed = speed; }\n";
        source += "  [Virtual] function Update(delta : Real) : Boolean\n  {\n";
        source += "    var step = this.Speed * delta * 1.0e-2 + (this.Health as Real) / 3.0;\n";
        source += "    if (this.Health <= 0 && step >= 0.25) { this.Score += 1; return false; }\n";
        source += "    else if (this.Health > 50) { this.Heal(amount: 2, delay: 0.5); }\n";
        source += "    else { this.Health -= 1; }\n";
        source += "    this.Name = \"Enemy `this.Health` of " + number + "\";\n";
        source += "    foreach (var child in this.Children) { child.Position.X -= step; }\n";
        source += "    for (var i = 0; i < 10; i += 1) { this.Targets.Add(local Vector3(i, 0, 0)); }\n";
        source += "    while (step > 1.0) { step = step / 2.0; }\n";
        source += "    var points = new Array[Integer]() [1, 2, 3];\n";
        source += "    return Math.Abs(step) < 0.5 || !(this.Health == 0);\n";
        source += "  }\n}\n\n";
    }
    return source;
}

// The source must stay declared before entry: members are initialized in declaration order, and
// entry is built from the source's data and size. The length is narrowed to 32 bits, so the text
// has to be smaller than 4 GiB.
struct Program {
    explicit Program(size_t size)
        : source(GeneratedProgram(size)),
          entry{Vorn::String(source.data(), static_cast<uint32_t>(source.size())), Vorn::String("Generated.mv"),
                nullptr} {}

    // Tokenizes the whole source, the End token last, into the store.
    void Tokenize(Mivra::CompilationErrors& errors, Vorn::Array<Mivra::Token>& tokens, Mivra::TokenStore& store) const {
        // Comments go to a local array and are dropped here, while tokens and store belong to the
        // caller.
        Mivra::Tokenizer tokenizer(&errors, store);
        Vorn::Array<Mivra::Token> comments;
        tokenizer.Tokenize(entry, tokens, comments);
        tokens.PushBack(tokenizer.EndToken);
    }

    std::string source;
    Mivra::CodeEntry entry;
};

// The baseline: tokenizing alone.
void BM_TokenizeProgram(benchmark::State& state) {
    const Program program(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // All three are made anew each time, so no iteration profits from capacity grown by an
        // earlier one, and their destruction is timed too.
        Mivra::CompilationErrors errors;
        Mivra::TokenStore store;
        Vorn::Array<Mivra::Token> tokens;
        program.Tokenize(errors, tokens, store);
        benchmark::DoNotOptimize(tokens.Size());
    }
    // The generated length is used rather than the argument, since the generator overshoots it.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(program.source.size()));
}
BENCHMARK(BM_TokenizeProgram)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

uint32_t GlobalBytesInUse() { return Vorn::Memory::GetGlobalHeap()->Counters().bytesInUse; }

// Tokenizing and parsing into a tree, which is then freed. The counters give the bytes that the
// token array with its store and the tree hold on the heap "Global" per byte of source (the
// bytes of texts not included).
void BM_TokenizeAndParseProgram(benchmark::State& state) {
    const Program program(static_cast<size_t>(state.range(0)));
    double tokenBytes = 0;
    double treeBytes = 0;
    for (auto _ : state) {
        // Read before the errors, store and tokens exist, so the first difference covers what they
        // hold.
        uint32_t before = GlobalBytesInUse();
        Mivra::CompilationErrors errors;
        Mivra::TokenStore store;
        Vorn::Array<Mivra::Token> tokens;
        program.Tokenize(errors, tokens, store);
        uint32_t tokenized = GlobalBytesInUse();
        Mivra::SyntaxTree tree;
        // The record hands the parser the tree's root, which is why the result can be read back
        // through tree.Root.
        Mivra::TreeRecord record{tree.Root, nullptr};
        Mivra::Parser(&errors).ParseTokens(tokens, record, false);
        // The same errors object served the tokenizer, so a failure in either stage ends the
        // process instead of yielding a time for a partial tree.
        if (errors.WasError) std::abort();
        benchmark::DoNotOptimize(tree.Root->Classes.Size());
        // Both differences are taken while tokens and tree are still alive. Each iteration
        // overwrites them, so the counters show the last one.
        tokenBytes = tokenized - before;
        treeBytes = GlobalBytesInUse() - tokenized;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(program.source.size()));
    double sourceBytes = static_cast<double>(program.source.size());
    state.counters["token_heap_per_byte"] = tokenBytes / sourceBytes;
    state.counters["tree_heap_per_byte"] = treeBytes / sourceBytes;
}
BENCHMARK(BM_TokenizeAndParseProgram)->Arg(256 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Parsing alone, from tokens read once, and freeing the tree.
void BM_ParseProgram(benchmark::State& state) {
    const Program program(static_cast<size_t>(state.range(0)));
    Mivra::CompilationErrors errors;
    Mivra::TokenStore store;
    Vorn::Array<Mivra::Token> tokens;
    program.Tokenize(errors, tokens, store);
    for (auto _ : state) {
        // Declared inside the loop so that freeing the tree falls into the timed part, while the
        // tokens stay for the next iteration.
        Mivra::SyntaxTree tree;
        Mivra::TreeRecord record{tree.Root, nullptr};
        Mivra::Parser(&errors).ParseTokens(tokens, record, false);
        if (errors.WasError) std::abort();
        benchmark::DoNotOptimize(tree.Root->Classes.Size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(program.source.size()));
    // A plain count, not a rate, which includes the End token.
    state.counters["tokens"] = static_cast<double>(tokens.Size());
}
BENCHMARK(BM_ParseProgram)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
