#pragma once

#include "scripting/bindings/GameBinding.hpp"
#include "script/vm/ExecutableState.hpp"

#include <new>
#include <tuple>
#include <utility>

// Builds a T in the memory that the script's `new` allocated and marks it as belonging to the
// script heap (so no component table takes it, and the script destructor releases it). A
// component built with its owner gets, in a script class deriving from T, that class's overrides
// of T's native virtual functions. Null when the handle refers to no memory.
template <typename T, typename... Parameters>
T* ConstructInScriptMemory(Mivra::Call& call) {
    const Mivra::Handle& self = *call.GetHandlePointer(Mivra::Call::ThisIndex);
    void* memory = self.Dereference();
    if (memory == nullptr) return nullptr;
    T* component = [&]<size_t... I>(std::index_sequence<I...>) {
        return new (memory) T(Mivra::Binding::ReadArgument<Parameters>(call, I)...);
    }(std::index_sequence_for<Parameters...>{});
    component->ownedByScript = true;
    if constexpr (sizeof...(Parameters) > 0) {
        call.GetState()->PatchNativeVirtualTable(component, Mivra::TypeId<T>(), self.StoredType);
    }
    return component;
}

// The script constructor of a component class, made as ConstructInScriptMemory says.
template <typename T, typename... Parameters>
void ConstructScriptOwnedComponent(Mivra::Call& call, Mivra::ExceptionReport&) {
    ConstructInScriptMemory<T, Parameters...>(call);
}

template <typename T, typename... Parameters>
void BindScriptOwnedConstructor(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    builder.AddBoundConstructor(type, ConstructScriptOwnedComponent<T, Parameters...>,
                                Mivra::Binding::ParametersOf(static_cast<std::tuple<Parameters...>*>(nullptr)));
}
