#pragma once

#include <cstdint>
#include <new>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/TypeId.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/String.hpp"

namespace Mivra {

class ExceptionReport;

// The glue between plain C++ functions and the script calls that reach them. A native of known
// signature is bound with one call; the template makes a thunk of its own for that native,
// which reads this and the arguments from the call's frame, calls the native and stores its
// result. The script parameter and result types come from the native's C++ types:
//   bool, int32_t, float, int64_t, double and the vector types  the Core value types, by value;
//   Vorn::String                                                "String" (a null handle reads as the empty String);
//   Any                                                         "any";
//   Handle                                                      "AnyHandle", a handle to any object;
//   Delegate                                                    the Core library's default delegate type;
//   T* for a bound native T                                     T's script type, the object its handle refers to.
//   any T with a ScriptConversion                               the script type and the form the conversion gives.
// A member function binds as an instance member of its class, a free function as a static one.
// A thunk never touches the ExceptionReport.
namespace Binding {

// A native type that crosses into scripts in a form of its own (a host's own text or vector
// types, say) specialises this with
//   static Type* ScriptType();                                 its script type;
//   static T Read(Call& call, int32_t index);                  the argument in slot index;
//   static void Write(Call& call, int32_t index, const T& v);  the value into slot index, marked written.
// The specialisation must be seen wherever the type is bound.
template <typename T>
struct ScriptConversion {};

template <typename T>
concept Converted = requires { ScriptConversion<T>::ScriptType(); };

// The script type of a native parameter or result type.
template <typename T>
Type* ScriptTypeOf() {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (Converted<Plain>)
        return ScriptConversion<Plain>::ScriptType();
    else if constexpr (std::is_void_v<Plain>)
        return Core::GetVoidType();
    else if constexpr (std::is_same_v<Plain, Any>)
        return Core::GetAnyType();
    else if constexpr (std::is_same_v<Plain, Handle>)
        return Core::GetInstance().AnyHandleType;
    else if constexpr (std::is_same_v<Plain, Delegate>)
        return Core::GetInstance().DefaultDelegateType;
    else if constexpr (std::is_pointer_v<Plain>)
        return TypeId<std::remove_cv_t<std::remove_pointer_t<Plain>>>();
    else
        return TypeId<Plain>();
}

// Reads argument index as the native parameter type T. Values that hold pointers are handed to
// the native where they lie in the frame; every other value is copied out of its slot.
template <typename T>
decltype(auto) ReadArgument(Call& call, int32_t index) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (Converted<Plain>) {
        return ScriptConversion<Plain>::Read(call, index);
    } else if constexpr (std::is_same_v<Plain, bool>) {
        // Any byte other than 0 is true.
        return *static_cast<const uint8_t*>(call.GetArgumentPointer(index, 1, nullptr, 0, 0)) != 0;
    } else if constexpr (std::is_same_v<Plain, Any> || std::is_same_v<Plain, Handle> ||
                         std::is_same_v<Plain, Delegate>) {
        return static_cast<const Plain&>(*static_cast<Plain*>(call.GetArgumentPointer(index, sizeof(Plain), nullptr, 0, 0)));
    } else {
        return call.Get<Plain>(index);
    }
}

// Stores the native's result in the return slot and marks it written.
template <typename T>
void StoreResult(Call& call, const T& value) {
    if constexpr (Converted<T>)
        ScriptConversion<T>::Write(call, Call::ReturnIndex, value);
    else if constexpr (std::is_same_v<T, Any>)
        new (call.GetArgumentPointer(Call::ReturnIndex, AnySize, nullptr, 0, 1)) Any(value);
    else
        call.Set(Call::ReturnIndex, value);
}

// What a native's C++ signature says: its result, its parameters, and for a member function
// the class whose object this refers to.
template <typename Native>
struct NativeSignature;

template <typename R, typename... Parameters>
struct NativeSignature<R (*)(Parameters...)> {
    using Result = R;
    using ParameterTypes = std::tuple<Parameters...>;
    using Object = void;
    static constexpr bool IsInstance = false;
};

template <typename R, typename C, typename... Parameters>
struct NativeSignature<R (C::*)(Parameters...)> {
    using Result = R;
    using ParameterTypes = std::tuple<Parameters...>;
    using Object = C;
    static constexpr bool IsInstance = true;
};

template <typename R, typename C, typename... Parameters>
struct NativeSignature<R (C::*)(Parameters...) const> : NativeSignature<R (C::*)(Parameters...)> {};

// One unnamed parameter of its script type per native parameter, in order.
template <typename... Parameters>
ParameterList ParametersOf(std::tuple<Parameters...>*) {
    ParameterList parameters;
    (parameters.PushBack(DelegateParameter{Vorn::String(), ScriptTypeOf<Parameters>()}), ...);
    return parameters;
}

template <typename Native>
ParameterList ParametersOf() {
    return ParametersOf(static_cast<typename NativeSignature<Native>::ParameterTypes*>(nullptr));
}

// The thunk of one native: the native's own callback.
template <auto Native>
void Thunk(Call& call, ExceptionReport&) {
    using Signature = NativeSignature<decltype(Native)>;
    using ParameterTypes = typename Signature::ParameterTypes;
    [&call]<size_t... I>(std::index_sequence<I...>) {
        auto invoke = [&]() -> decltype(auto) {
            if constexpr (Signature::IsInstance) {
                auto* object = call.Get<typename Signature::Object*>(Call::ThisIndex);
                return (object->*Native)(ReadArgument<std::tuple_element_t<I, ParameterTypes>>(call, I)...);
            } else {
                return Native(ReadArgument<std::tuple_element_t<I, ParameterTypes>>(call, I)...);
            }
        };
        if constexpr (std::is_void_v<typename Signature::Result>)
            invoke();
        else
            StoreResult(call, invoke());
    }(std::make_index_sequence<std::tuple_size_v<ParameterTypes>>{});
}

// The thunk of an adapter: a free function whose first parameter is the object that this refers
// to and whose other parameters are the script's arguments.
template <auto Adapter>
void AdapterThunk(Call& call, ExceptionReport&) {
    using Signature = NativeSignature<decltype(Adapter)>;
    using ParameterTypes = typename Signature::ParameterTypes;
    using Object = std::tuple_element_t<0, ParameterTypes>;
    [&call]<size_t... I>(std::index_sequence<I...>) {
        auto invoke = [&]() -> decltype(auto) {
            return Adapter(call.Get<Object>(Call::ThisIndex),
                           ReadArgument<std::tuple_element_t<I + 1, ParameterTypes>>(call, static_cast<int32_t>(I))...);
        };
        if constexpr (std::is_void_v<typename Signature::Result>)
            invoke();
        else
            StoreResult(call, invoke());
    }(std::make_index_sequence<std::tuple_size_v<ParameterTypes> - 1>{});
}

// The parameters of an adapter that the script passes: all but the first.
template <typename First, typename... Parameters>
ParameterList ParametersAfterFirst(std::tuple<First, Parameters...>*) {
    return ParametersOf(static_cast<std::tuple<Parameters...>*>(nullptr));
}

// The getter and setter thunks of a field of a native class.
template <auto Field>
struct FieldAccess;

template <typename C, typename V, V C::*Field>
struct FieldAccess<Field> {
    using Value = V;
    static void Get(Call& call, ExceptionReport&) { StoreResult(call, call.Get<C*>(Call::ThisIndex)->*Field); }
    static void Set(Call& call, ExceptionReport&) { call.Get<C*>(Call::ThisIndex)->*Field = ReadArgument<V>(call, 0); }
};

// Constructs a T in place, in the memory the virtual machine allocated for the new object, from
// the call's arguments.
template <typename T, typename... Parameters>
void ConstructorThunk(Call& call, ExceptionReport&) {
    [&call]<size_t... I>(std::index_sequence<I...>) {
        new (call.Get<T*>(Call::ThisIndex)) T(ReadArgument<Parameters>(call, I)...);
    }(std::index_sequence_for<Parameters...>{});
}

// Runs the destructor of the T that this refers to; the handle manager frees the memory afterwards.
template <typename T>
void DestructorThunk(Call& call, ExceptionReport&) {
    call.Get<T*>(Call::ThisIndex)->~T();
}

inline Vorn::String MakeString(std::string_view text) {
    return Vorn::String(text.data(), static_cast<uint32_t>(text.size()));
}

inline void NameParameters(ParameterList& parameters, std::string_view names) {
    SetParameterNames(parameters, names.data(), names.data() + names.size());
}

}  // namespace Binding

// Binds the native as the member name of owner: an instance member for a member function, a
// static one for a free function. parameterNames names the parameters in order ("min, max");
// left empty, they stay unnamed. The caller may give the new function its description.
template <auto Native>
Function* BindMethod(LibraryBuilder& builder, BoundType* owner, std::string_view name,
                     std::string_view parameterNames = {}) {
    using Signature = Binding::NativeSignature<decltype(Native)>;
    ParameterList parameters = Binding::ParametersOf<decltype(Native)>();
    Binding::NameParameters(parameters, parameterNames);
    uint32_t options = Signature::IsInstance ? 0 : LibraryBuilder::StaticOption;
    return builder.AddBoundFunction(owner, Binding::MakeString(name), Binding::Thunk<Native>, parameters,
                                    Binding::ScriptTypeOf<typename Signature::Result>(), options, NativeVirtualInfo{});
}

// Binds the adapter, a free function whose first parameter is the object (Adapter(T* object,
// ...)), as the instance member name of owner: for members that a native class has in another
// form than scripts see them.
template <auto Adapter>
Function* BindAdapter(LibraryBuilder& builder, BoundType* owner, std::string_view name, std::string_view parameterNames = {}) {
    using Signature = Binding::NativeSignature<decltype(Adapter)>;
    ParameterList parameters =
        Binding::ParametersAfterFirst(static_cast<typename Signature::ParameterTypes*>(nullptr));
    Binding::NameParameters(parameters, parameterNames);
    return builder.AddBoundFunction(owner, Binding::MakeString(name), Binding::AdapterThunk<Adapter>, parameters,
                                    Binding::ScriptTypeOf<typename Signature::Result>(), 0, NativeVirtualInfo{});
}

// Binds the instance property name of owner with adapters: the getter V(T* object) and, unless
// it is null, the setter void(T* object, V value).
template <auto Getter, auto Setter = nullptr>
Property* BindAdapterGetterSetter(LibraryBuilder& builder, BoundType* owner, std::string_view name) {
    Type* type = Binding::ScriptTypeOf<typename Binding::NativeSignature<decltype(Getter)>::Result>();
    Function::NativeCallback setter = nullptr;
    if constexpr (!std::is_null_pointer_v<decltype(Setter)>) setter = Binding::AdapterThunk<Setter>;
    return builder.AddBoundGetterSetter(owner, Binding::MakeString(name), type, setter, Binding::AdapterThunk<Getter>, 0);
}

// Binds a field of the native class (&T::field) as the property name of owner, which reads and,
// unless writable is false, writes the field itself.
template <auto Field, bool Writable = true>
Property* BindField(LibraryBuilder& builder, BoundType* owner, std::string_view name) {
    using Access = Binding::FieldAccess<Field>;
    Function::NativeCallback setter = nullptr;
    if constexpr (Writable) setter = Access::Set;
    return builder.AddBoundGetterSetter(owner, Binding::MakeString(name), Binding::ScriptTypeOf<typename Access::Value>(),
                                        setter, Access::Get, 0);
}

// Appends to owner's constructors one that constructs a T in place from arguments of the given
// native types. Null, with nothing appended, when the constructor could not be made.
template <typename T, typename... Parameters>
Function* BindConstructor(LibraryBuilder& builder, BoundType* owner, std::string_view parameterNames = {}) {
    ParameterList parameters = Binding::ParametersOf(static_cast<std::tuple<Parameters...>*>(nullptr));
    Binding::NameParameters(parameters, parameterNames);
    return builder.AddBoundConstructor(owner, Binding::ConstructorThunk<T, Parameters...>, parameters);
}

// Makes T's destructor the owner's "[Destructor]".
template <typename T>
Function* BindDestructor(LibraryBuilder& builder, BoundType* owner) {
    return builder.AddBoundDestructor(owner, Binding::DestructorThunk<T>);
}

// Binds the property name of owner with the getter and, unless it is null, the setter: members
// of the object's class for an instance property, free functions for a static one. Null, with
// nothing registered, when the getter's result and the setter's parameter are of different types.
template <auto Getter, auto Setter = nullptr>
Property* BindGetterSetter(LibraryBuilder& builder, BoundType* owner, std::string_view name) {
    using GetterSignature = Binding::NativeSignature<decltype(Getter)>;
    Type* type = Binding::ScriptTypeOf<typename GetterSignature::Result>();
    Function::NativeCallback setter = nullptr;
    if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
        using SetterParameter = std::tuple_element_t<0, typename Binding::NativeSignature<decltype(Setter)>::ParameterTypes>;
        if (Binding::ScriptTypeOf<SetterParameter>() != type) return nullptr;
        setter = Binding::Thunk<Setter>;
    }
    uint32_t options = GetterSignature::IsInstance ? 0 : LibraryBuilder::StaticOption;
    return builder.AddBoundGetterSetter(owner, Binding::MakeString(name), type, setter, Binding::Thunk<Getter>, options);
}

}  // namespace Mivra
