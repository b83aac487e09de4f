#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <new>
#include <type_traits>

#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/String.hpp"

namespace Mivra {

// Calls bound functions in-process the way compiled scripts call them: a Call on a state, this
// and the arguments written into the frame's slots, the result read from the return slot.

// The overload of the type's function with the given number of parameters.
inline Function* FindOverload(const BoundType* type, const char* name, uint32_t parameterCount) {
    for (Function* function : type->AllFunctions)
        if (function->Name == Vorn::String(name) && function->FunctionType->Parameters.Size() == parameterCount)
            return function;
    ADD_FAILURE() << "no overload " << name << " with " << parameterCount << " parameters";
    return nullptr;
}

// The overload of the type's function with the given parameter types.
inline Function* FindOverload(const BoundType* type, const char* name, std::initializer_list<Type*> parameterTypes) {
    for (Function* function : type->AllFunctions) {
        const auto& parameters = function->FunctionType->Parameters;
        if (function->Name != Vorn::String(name) || parameters.Size() != parameterTypes.size()) continue;
        bool same = true;
        uint32_t i = 0;
        for (Type* parameterType : parameterTypes) same = same && parameters[i++]->ParameterType == parameterType;
        if (same) return function;
    }
    ADD_FAILURE() << "no overload " << name << " with these parameter types";
    return nullptr;
}

// An Any holding a copy of the value as the given type.
template <typename T>
Any AnyOf(const T& value, Type* type) {
    return Any(&value, type);
}

// An Any holding a String, through a String handle.
inline Any StringAny(const Vorn::String& text, ExecutableState& state) {
    alignas(Handle) unsigned char slot[sizeof(Handle)];
    ToHandle(&text, slot, &state);
    auto* handle = std::launder(reinterpret_cast<Handle*>(slot));
    Any any(handle, TypeId<Vorn::String>());
    handle->~Handle();
    return any;
}

template <typename T>
void WriteArgument(Call& call, int32_t index, const T& value) {
    if constexpr (std::is_same_v<T, Any>)
        new (call.GetArgumentPointer(index, AnySize, nullptr, 0, 1)) Any(value);
    else if constexpr (std::is_same_v<T, Delegate>)
        new (call.GetArgumentPointer(index, DelegateSize, nullptr, 0, 1)) Delegate(value);
    else
        call.Set(index, value);
}

// Invokes the function with this (for an instance function) and the arguments into the report,
// and gives the result read as Result.
template <typename Result = void, typename... Arguments>
Result Invoke(ExecutableState& state, ExceptionReport& report, Function* function, const Handle* self,
              const Arguments&... arguments) {
    Call call(function, &state);
    if (self != nullptr) call.SetHandle(Call::ThisIndex, *self);
    int32_t index = 0;
    (WriteArgument(call, index++, arguments), ...);
    call.Invoke(report);
    if constexpr (!std::is_void_v<Result>) return call.Get<Result>(Call::ReturnIndex);
}

}  // namespace Mivra
