#pragma once

#include "scripting/bindings/GameBinding.hpp"
#include "script/vm/ExecutableState.hpp"

#include <new>
#include <tuple>
#include <utility>

// The script constructor of a component class that takes its owner: the component is built in
// the memory that the script's `new` allocated, marked as belonging to the script heap (so no
// component table takes it, and the script destructor releases it), and a script class deriving
// from T gets its overrides of T's native virtual functions.
template <typename T, typename... Parameters>
void ConstructScriptOwnedComponent(Mivra::Call& call, Mivra::ExceptionReport&) {
    const Mivra::Handle& self = *call.GetHandlePointer(Mivra::Call::ThisIndex);
    void* memory = self.Dereference();
    if (memory == nullptr) return;
    T* component = [&]<size_t... I>(std::index_sequence<I...>) {
        return new (memory) T(Mivra::Binding::ReadArgument<Parameters>(call, I)...);
    }(std::index_sequence_for<Parameters...>{});
    component->ownedByScript = true;
    call.GetState()->PatchNativeVirtualTable(component, Mivra::TypeId<T>(), self.StoredType);
}

template <typename T, typename... Parameters>
void BindScriptOwnedConstructor(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    builder.AddBoundConstructor(type, ConstructScriptOwnedComponent<T, Parameters...>,
                                Mivra::Binding::ParametersOf(static_cast<std::tuple<Parameters...>*>(nullptr)));
}
