#pragma once

#include <cstdint>
#include <type_traits>

namespace Mivra {

class BoundType;
class LibraryBuilder;
class StaticLibrary;

// What makes a native type visible to scripts as exactly one bound type. The bound type is
// made the first time anybody asks for it while the static libraries are being built, and
// always in the static library that owns the native type, whoever asks.
struct NativeType {
    // Adds the members of the new bound type.
    using MemberBinder = void (*)(LibraryBuilder& builder, BoundType* type);

    // The script name.
    const char* Name;
    // Bytes of one value of a value type, or of one object of a reference type.
    int32_t Size;
    // BoundType::ValueType or BoundType::ReferenceType.
    uint32_t CopyMode;
    // The native base when it is a bound type too; null otherwise.
    NativeType* Base;
    // The singleton of the static library that owns the type.
    StaticLibrary& (*Owner)();
    // Null for a type whose members come from elsewhere or that has none.
    MemberBinder AddMembers;
    // The identity slot: the bound type once it is made. Written only by SetupType, never cleared.
    BoundType* Identity = nullptr;
};

// The description of the native type T. Each bound native type specialises it next to the
// library that owns it; a native type that shares another's script type answers the other's
// description, so that both have one identity.
template <typename T>
NativeType& NativeTypeOf();

// The description of a native base in a table of bound types; void stands for no base.
template <typename Base>
NativeType* NativeBaseOf() {
    if constexpr (std::is_void_v<Base>)
        return nullptr;
    else
        return &NativeTypeOf<Base>();
}

// The bound type of the native type: read from its slot, or made now when the static
// libraries are being built; null when it was never made and they are not being built.
BoundType* TypeId(NativeType& type);

template <typename T>
BoundType* TypeId() {
    NativeType& type = NativeTypeOf<T>();
    return type.Identity != nullptr ? type.Identity : TypeId(type);
}

// Makes the bound type in the given library, after its base and with its members; does
// nothing when the type exists already.
void SetupType(NativeType& type, StaticLibrary* library);

// The setup function that a static library runs for T.
template <typename T>
void SetupType(StaticLibrary* library) {
    SetupType(NativeTypeOf<T>(), library);
}

}  // namespace Mivra
