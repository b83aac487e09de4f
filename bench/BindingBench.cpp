#include <benchmark/benchmark.h>

#include "script/library/core/Binding.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {
namespace {

[[gnu::noinline]] int32_t AddIntegers(int32_t a, int32_t b) { return a + b; }

// The work of BM_NativeCalledThroughCall with the glue made by BindMethod instead of written
// by hand: the two should cost the same.
void BM_TemplateBoundNativeCalledThroughCall(benchmark::State& run) {
    SetupLanguage();
    LibraryBuilder builder{Vorn::String("Bench")};
    BoundType* owner = builder.CreateBoundType(Vorn::String("Math"), BoundType::ReferenceType, 1, 0);
    Function* add = BindMethod<AddIntegers>(builder, owner, "Add", "a, b");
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
BENCHMARK(BM_TemplateBoundNativeCalledThroughCall);

}  // namespace
}  // namespace Mivra
