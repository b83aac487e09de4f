#include <benchmark/benchmark.h>

#include "script/library/core/Binding.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {
namespace {

// Kept out of line, so that the baseline is a real native call.
[[gnu::noinline]] int32_t AddDirectly(int32_t a, int32_t b) { return a + b; }

// The same work as a bound native: Add(a : Integer, b : Integer) : Integer.
void Add(Call& call, ExceptionReport&) {
    call.Set(Call::ReturnIndex, AddDirectly(call.Get<int32_t>(0), call.Get<int32_t>(1)));
}

// Baseline: the native work called directly.
void BM_NativeCalledDirectly(benchmark::State& run) {
    int32_t a = 1;
    for (auto _ : run) {
        benchmark::DoNotOptimize(a);
        int32_t sum = AddDirectly(a, 2);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NativeCalledDirectly);

// Calls add(a, 2) through a Call on a state for every iteration: push, two argument writes,
// invoke, result read, pop. bind makes add in a library of its own.
void CallAddThroughCall(benchmark::State& run, Function* (*bind)(LibraryBuilder& builder, BoundType* owner)) {
    SetupLanguage();
    LibraryBuilder builder{Vorn::String("Bench")};
    BoundType* owner = builder.CreateBoundType(Vorn::String("Math"), BoundType::ReferenceType, 1, 0);
    Function* add = bind(builder, owner);
    LibraryRef library = builder.CreateLibrary();
    ExecutableState state;
    ExceptionReport report;
    int32_t a = 1;
    for (auto _ : run) {
        benchmark::DoNotOptimize(a);
        Call call(add, &state);
        call.Set(0, a);
        call.Set(1, int32_t{2});
        call.Invoke(report);
        int32_t sum = call.Get<int32_t>(Call::ReturnIndex);
        benchmark::DoNotOptimize(sum);
    }
}

// A native with hand-written glue.
void BM_NativeCalledThroughCall(benchmark::State& run) {
    CallAddThroughCall(run, [](LibraryBuilder& builder, BoundType* owner) {
        BoundType* integer = TypeId<int32_t>();
        return builder.AddBoundFunction(owner, Vorn::String("Add"), Add, TwoParameters(integer), integer,
                                        LibraryBuilder::StaticOption, {});
    });
}
BENCHMARK(BM_NativeCalledThroughCall);

// The same native with the glue that BindMethod makes: it should cost the same.
void BM_TemplateBoundNativeCalledThroughCall(benchmark::State& run) {
    CallAddThroughCall(run, [](LibraryBuilder& builder, BoundType* owner) {
        return BindMethod<AddDirectly>(builder, owner, "Add", "a, b");
    });
}
BENCHMARK(BM_TemplateBoundNativeCalledThroughCall);

}  // namespace
}  // namespace Mivra
