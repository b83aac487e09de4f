#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <initializer_list>

#include "script/library/core/Binding.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {
namespace {

using Matrix4 = std::array<float, 16>;

// The static Math function of the name whose parameters are of the types.
Function* MathFunction(const char* name, std::initializer_list<Type*> types) {
    for (Function* function : *Core::GetInstance().MathType->GetOverloadedStaticFunctions(Vorn::String(name))) {
        const auto& parameters = function->FunctionType->Parameters;
        bool same = parameters.Size() == types.size();
        uint32_t i = 0;
        for (Type* type : types) same = same && i < parameters.Size() && parameters[i++]->ParameterType == type;
        if (same) return function;
    }
    return nullptr;
}

Type* CoreType(const char* name) {
    return Core::GetInstance().GetLibrary()->TypesByName.FindValue(Vorn::String(name), nullptr);
}

Matrix4 Sample() {
    Matrix4 m;
    for (uint32_t i = 0; i < 16; ++i) m[i] = static_cast<float>(i % 5) * 0.25f - 1.0f;
    return m;
}

[[gnu::noinline]] Matrix4 MultiplyDirectly(const Matrix4& a, const Matrix4& b) {
    Matrix4 product;
    for (uint32_t i = 0; i < 4; ++i)
        for (uint32_t j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (uint32_t k = 0; k < 4; ++k) sum = a[i * 4 + k] * b[k * 4 + j] + sum;
            product[i * 4 + j] = sum;
        }
    return product;
}

// Baseline: a 4 x 4 product as a plain loop.
void BM_Real4x4ProductDirectly(benchmark::State& run) {
    Matrix4 a = Sample(), b = Sample();
    for (auto _ : run) {
        benchmark::DoNotOptimize(a);
        Matrix4 product = MultiplyDirectly(a, b);
        benchmark::DoNotOptimize(product);
    }
}
BENCHMARK(BM_Real4x4ProductDirectly);

// Math.Multiply(Real4x4, Real4x4) through a Call: the one product native of every shape, with
// the shape from its user data and the element step through the kind's multiply-accumulate.
void BM_Real4x4ProductThroughMath(benchmark::State& run) {
    SetupLanguage();
    Type* matrix = CoreType("Real4x4");
    Function* multiply = MathFunction("Multiply", {matrix, matrix});
    ExecutableState state;
    ExceptionReport report;
    Matrix4 a = Sample(), b = Sample();
    for (auto _ : run) {
        benchmark::DoNotOptimize(a);
        Call call(multiply, &state);
        call.Set(0, a);
        call.Set(1, b);
        call.Invoke(report);
        Matrix4 product = call.Get<Matrix4>(Call::ReturnIndex);
        benchmark::DoNotOptimize(product);
    }
}
BENCHMARK(BM_Real4x4ProductThroughMath);

Real4 RoundReal4(Real4 v) {
    return {std::floor(v.X + 0.5f), std::floor(v.Y + 0.5f), std::floor(v.Z + 0.5f), std::floor(v.W + 0.5f)};
}

// Calls round(v) through a Call on every iteration.
void CallRound(benchmark::State& run, Function* round) {
    ExecutableState state;
    ExceptionReport report;
    Real4 v{1.25f, -2.5f, 3.75f, 0.5f};
    for (auto _ : run) {
        benchmark::DoNotOptimize(v);
        Call call(round, &state);
        call.Set(0, v);
        call.Invoke(report);
        auto rounded = call.Get<Real4>(Call::ReturnIndex);
        benchmark::DoNotOptimize(rounded);
    }
}

// Baseline: a native of the fixed size Real4, bound with BindMethod.
void BM_FixedSizeRoundThroughCall(benchmark::State& run) {
    SetupLanguage();
    LibraryBuilder builder{Vorn::String("Bench")};
    BoundType* owner = builder.CreateBoundType(Vorn::String("Math"), BoundType::ReferenceType, 1, 0);
    Function* round = BindMethod<RoundReal4>(builder, owner, "Round");
    LibraryRef library = builder.CreateLibrary();
    CallRound(run, round);
}
BENCHMARK(BM_FixedSizeRoundThroughCall);

// Math.Round(Real4): the one native of the Real family, looping over the component count that
// its Function carries.
void BM_ComponentWiseRoundThroughMath(benchmark::State& run) {
    SetupLanguage();
    CallRound(run, MathFunction("Round", {Core::GetInstance().Real4Type}));
}
BENCHMARK(BM_ComponentWiseRoundThroughMath);

}  // namespace
}  // namespace Mivra
