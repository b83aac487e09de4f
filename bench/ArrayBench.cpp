// Array against std::vector: appending, and inserting at the front and in the middle, for a
// plain element and for one with copy semantics.

#include "support/Array.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Vorn::Array;

// An element that is not trivially copyable, so the array relocates it by copying.
struct Named {
    // Seven characters fit the small-string buffer of the common standard libraries, so copying an
    // element runs the string's copy constructor without a heap allocation.
    std::string text = "element";
    int value = 0;
};

// The branch is chosen at compile time and the other one is discarded, so the int version never
// has to convert a Named. A new element type other than int would take the else branch and would
// have to be constructible from a Named.
template <typename T>
T MakeElement(int i) {
    if constexpr (std::is_same_v<T, int>) {
        return i;
    } else {
        return Named{"element", i};
    }
}

template <typename T>
void ArrayPushBack(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const T element = MakeElement<T>(1);
    for (auto _ : state) {
        // A new array for each iteration, with no capacity reserved: growth from empty and the
        // final destruction are part of the measured time.
        Array<T> array;
        for (int i = 0; i < count; ++i) array.PushBack(element);
        benchmark::DoNotOptimize(array[0]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

template <typename T>
void VectorPushBack(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const T element = MakeElement<T>(1);
    for (auto _ : state) {
        std::vector<T> vector;
        for (int i = 0; i < count; ++i) vector.push_back(element);
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Each insertion lands at index (size * numerator / denominator): 0 for the front, half for the
// middle.
template <typename T, int Numerator, int Denominator>
void ArrayInsert(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const T element = MakeElement<T>(1);
    for (auto _ : state) {
        Array<T> array;
        for (int i = 0; i < count; ++i) {
            // Multiplies before dividing, in integers: with 5 elements and 1/2 the index is 5 * 1
            // / 2 = 2, whereas dividing first would always give 0.
            uint32_t index = array.Size() * Numerator / Denominator;
            // An empty array has no element to point at, so the first insertion passes a null
            // position. The source range is the single element, from its address to one past it.
            array.InsertRange(array.Size() == 0 ? nullptr : array[index], &element, &element + 1);
        }
        benchmark::DoNotOptimize(array[0]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

template <typename T, int Numerator, int Denominator>
void VectorInsert(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const T element = MakeElement<T>(1);
    for (auto _ : state) {
        std::vector<T> vector;
        // The offset is worked out before it is added to begin(). For an empty vector it is 0,
        // which is a valid position, so no special case is needed.
        for (int i = 0; i < count; ++i) vector.insert(vector.begin() + vector.size() * Numerator / Denominator, element);
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(ArrayPushBack<int>)->Arg(1000)->Arg(100000);
BENCHMARK(VectorPushBack<int>)->Arg(1000)->Arg(100000);
BENCHMARK(ArrayPushBack<Named>)->Arg(1000)->Arg(100000);
BENCHMARK(VectorPushBack<Named>)->Arg(1000)->Arg(100000);

// Insertions run at 1000 elements only, as their cost grows with the square of the count: filling
// a vector from the front shifts 0 + 1 + ... + 999 = 499500 elements. Name replaces the template
// arguments with the position they stand for.
BENCHMARK(ArrayInsert<int, 0, 1>)->Name("ArrayInsertFront<int>")->Arg(1000);
BENCHMARK(VectorInsert<int, 0, 1>)->Name("VectorInsertFront<int>")->Arg(1000);
BENCHMARK(ArrayInsert<int, 1, 2>)->Name("ArrayInsertMiddle<int>")->Arg(1000);
BENCHMARK(VectorInsert<int, 1, 2>)->Name("VectorInsertMiddle<int>")->Arg(1000);
BENCHMARK(ArrayInsert<Named, 0, 1>)->Name("ArrayInsertFront<Named>")->Arg(1000);
BENCHMARK(VectorInsert<Named, 0, 1>)->Name("VectorInsertFront<Named>")->Arg(1000);
BENCHMARK(ArrayInsert<Named, 1, 2>)->Name("ArrayInsertMiddle<Named>")->Arg(1000);
BENCHMARK(VectorInsert<Named, 1, 2>)->Name("VectorInsertMiddle<Named>")->Arg(1000);

}  // namespace
