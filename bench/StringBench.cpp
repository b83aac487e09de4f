/*
 * Times building, copying, hashing and comparing a Vorn::String, each beside the same operation on
 * std::string. Each benchmark runs with the arguments 16 and 4096, which TextOfLength turns into
 * one of two constant texts. Apart from the two creation benchmarks, the operands are built before
 * the loop, so only the operation itself is timed. DoNotOptimize keeps the compiler from dropping
 * results that nothing reads.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "support/String.hpp"

namespace {

// Exactly 16 characters. libstdc++ keeps at most 15 inside the std::string object, so there even
// the short text needs a heap block.
const std::string ShortText = "PlayerController";
const std::string LongText(4096, 'x');

// The argument only picks a text: a length of 17 would already give the one of 4096 characters.
const std::string& TextOfLength(int64_t length) { return length <= 16 ? ShortText : LongText; }

// Only a pointer is handed over, so finding the length is part of the measured time, as it is for
// std::string below.
void BM_StringCreate(benchmark::State& state) {
    const std::string& text = TextOfLength(state.range(0));
    for (auto _ : state) {
        Vorn::String created(text.c_str());
        benchmark::DoNotOptimize(created.Data());
    }
}
BENCHMARK(BM_StringCreate)->Arg(16)->Arg(4096);

void BM_StdStringCreate(benchmark::State& state) {
    const std::string& text = TextOfLength(state.range(0));
    for (auto _ : state) {
        std::string created(text.c_str());
        benchmark::DoNotOptimize(created.data());
    }
}
BENCHMARK(BM_StdStringCreate)->Arg(16)->Arg(4096);

void BM_StringCopy(benchmark::State& state) {
    Vorn::String original(TextOfLength(state.range(0)).c_str());
    for (auto _ : state) {
        Vorn::String copy(original);
        benchmark::DoNotOptimize(copy.Data());
    }
}
BENCHMARK(BM_StringCopy)->Arg(16)->Arg(4096);

void BM_StdStringCopy(benchmark::State& state) {
    std::string original = TextOfLength(state.range(0));
    for (auto _ : state) {
        std::string copy(original);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StdStringCopy)->Arg(16)->Arg(4096);

// A String's hash is stored when it is built; std::hash reads the whole text every time.
void BM_StringHash(benchmark::State& state) {
    Vorn::String text(TextOfLength(state.range(0)).c_str());
    for (auto _ : state) benchmark::DoNotOptimize(text.Hash());
}
BENCHMARK(BM_StringHash)->Arg(16)->Arg(4096);

void BM_StdStringHash(benchmark::State& state) {
    std::string text = TextOfLength(state.range(0));
    std::hash<std::string> hash;
    for (auto _ : state) benchmark::DoNotOptimize(hash(text));
}
BENCHMARK(BM_StdStringHash)->Arg(16)->Arg(4096);

// Equal texts in separate nodes, so the bytes are compared.
void BM_StringEqual(benchmark::State& state) {
    const std::string& text = TextOfLength(state.range(0));
    Vorn::String left(text.c_str());
    Vorn::String right(text.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(left == right);
}
BENCHMARK(BM_StringEqual)->Arg(16)->Arg(4096);

void BM_StdStringEqual(benchmark::State& state) {
    std::string left = TextOfLength(state.range(0));
    // The copy has a buffer of its own, so the comparison has to read both texts.
    std::string right = left;
    for (auto _ : state) benchmark::DoNotOptimize(left == right);
}
BENCHMARK(BM_StdStringEqual)->Arg(16)->Arg(4096);

// Texts of one length that differ in one byte: the stored hashes usually settle it.
void BM_StringUnequal(benchmark::State& state) {
    // A copy, not a reference, because its last byte is changed below and the constants are
    // shared.
    std::string text = TextOfLength(state.range(0));
    Vorn::String left(text.c_str());
    text[text.size() - 1] = 'y';
    Vorn::String right(text.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(left == right);
}
BENCHMARK(BM_StringUnequal)->Arg(16)->Arg(4096);

void BM_StdStringUnequal(benchmark::State& state) {
    std::string left = TextOfLength(state.range(0));
    std::string right = left;
    // The difference is in the last byte, so the long texts agree in their first 4095 bytes.
    right[right.size() - 1] = 'y';
    for (auto _ : state) benchmark::DoNotOptimize(left == right);
}
BENCHMARK(BM_StdStringUnequal)->Arg(16)->Arg(4096);

}  // namespace
