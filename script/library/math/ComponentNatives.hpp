#pragma once

#include <cstdint>
#include <utility>

#include "script/library/core/UserData.hpp"
#include "script/library/math/FrameAccess.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/String.hpp"

namespace Mivra {

// The natives of the Math functions: one per function and family, serving the overloads of
// all the family's types. Each computes one result component per component of its vector
// arguments with a per-component operation; the overload's component count N comes from its
// Function, never from the values.

namespace ComponentNativeDetail {

template <typename Operation>
struct Components;

// Operation's parameters are the argument components in order. Arguments whose bit is set in
// Uniform (bit i for argument i) are one value for every component: places, base, a single t.
template <typename Result, typename... Parameters>
struct Components<Result (*)(Parameters...)> {
    static constexpr uint32_t Arity = sizeof...(Parameters);

    template <auto Operation, uint32_t Uniform, uint32_t... I>
    static Result At(const unsigned char* const* arguments, uint32_t component, std::integer_sequence<uint32_t, I...>) {
        return Operation(ReadComponent<Parameters>(arguments[I], ((Uniform >> I) & 1) != 0 ? 0 : component)...);
    }

    template <auto Operation, uint32_t Uniform>
    static Result At(const unsigned char* const* arguments, uint32_t component) {
        return At<Operation, Uniform>(arguments, component, std::make_integer_sequence<uint32_t, Arity>{});
    }

    static void Gather(Call& call, const unsigned char** arguments) {
        for (uint32_t i = 0; i < Arity; ++i) arguments[i] = ArgumentBytes(call, static_cast<int32_t>(i));
    }
    static void Gather(const NativeFrame& frame, const unsigned char** arguments) {
        for (uint32_t i = 0; i < Arity; ++i) arguments[i] = ArgumentBytes(frame, i);
    }
};

// The message of a failing check, filled with the text of each whole argument.
inline Vorn::String CheckMessage(const ComponentCheckData& check, const unsigned char* const* arguments,
                                 uint32_t arity) {
    BoundType* type = check.ArgumentType;
    Vorn::String first = type->ToStringHook(type, arguments[0]);
    if (arity == 1) return Vorn::String::Format(check.MessageFormat, first.Data());
    Vorn::String second = type->ToStringHook(type, arguments[1]);
    return Vorn::String::Format(check.MessageFormat, first.Data(), second.Data());
}

}  // namespace ComponentNativeDetail

// Applies the operation to the N components, N from the Function's user word. A plain thunk of
// a static function that cannot fail: it never declines.
template <auto Operation, uint32_t Uniform = 0>
bool ComponentWise(const NativeFrame& slots) {
    using Components = ComponentNativeDetail::Components<decltype(Operation)>;
    const unsigned char* arguments[Components::Arity];
    Components::Gather(slots, arguments);
    auto count = static_cast<uint32_t>(slots.Called().UserData);
    unsigned char* result = ResultBytes(slots);
    for (uint32_t i = 0; i < count; ++i)
        WriteComponent(result, i, Components::template At<Operation, Uniform>(arguments, i));
    return true;
}

// As ComponentWise, with N from the Function's ComponentCheckData and each component tested by
// Fails (on the same components) before it is computed. At the first failing component the
// message of the check data is raised and the native returns: the components before it stay
// written, the rest are not.
template <auto Operation, auto Fails>
void CheckedComponentWise(Call& call, ExceptionReport& report) {
    using Components = ComponentNativeDetail::Components<decltype(Operation)>;
    const unsigned char* arguments[Components::Arity];
    Components::Gather(call, arguments);
    auto check = ReadUserData<ComponentCheckData>(*call.GetFunction()->ComplexUserData);
    unsigned char* result = ResultBytes(call);
    for (uint32_t i = 0; i < check.Count; ++i) {
        if (ComponentNativeDetail::Components<decltype(Fails)>::template At<Fails, 0>(arguments, i)) {
            call.GetState()->ThrowException(report,
                                            ComponentNativeDetail::CheckMessage(check, arguments, Components::Arity));
            return;
        }
        WriteComponent(result, i, Components::template At<Operation, 0>(arguments, i));
    }
}

}  // namespace Mivra
