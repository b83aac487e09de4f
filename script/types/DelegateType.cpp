/*
 * Implements function signatures as types, and the delegate values that belong to them. Type
 * identity and text come from Parameters and Return, with AppendSignature as the shared base of
 * the type name and the signature text. The value methods get a bare address and treat it as a
 * Delegate, which must have been constructed there first and not yet destructed. A delegate
 * without a function is a valid value, which hashing, dynamic type and text handle as a case of
 * its own.
 */
#include "script/types/DelegateType.hpp"

#include <cstring>
#include <new>

#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/CoreTypes.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/HandleManager.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {

namespace {

const Delegate& DelegateAt(const void* value) { return *static_cast<const Delegate*>(value); }

// Lets a signature be hashed while its return type is still unset.
uint64_t HashOrZero(const Type* type) { return type != nullptr ? type->Hash() : 0; }

void Append(Vorn::StringBuilder& builder, const char* text) {
    builder.Append(text, static_cast<uint32_t>(std::strlen(text)));
}

void Append(Vorn::StringBuilder& builder, const Vorn::String& text) { builder.Append(text.Data(), text.Size()); }

}  // namespace

BoundType* DelegateType::GetDerivedType() const { return TypeId<DelegateType>(); }

// Parameter names take part, so signatures that differ only in a name are different types.
uint64_t DelegateType::Hash() const {
    // XOR alone ignores order, so the index enters the factors: a type hash is multiplied by 331
    // at position 0 and by 332 at position 1, and swapping two parameters normally changes the
    // result. The index is 64 bits wide to keep the products in 64 bits, where overflow simply
    // wraps.
    uint64_t hash = 0;
    for (uint64_t i = 0; i < Parameters.Size(); ++i) {
        const DelegateParameter& parameter = *Parameters[static_cast<uint32_t>(i)];
        hash ^= (HashOrZero(parameter.ParameterType) * (i + 331)) * 983;
        hash ^= ((uint64_t{parameter.Name.Hash()} * (i + 13)) * 6793) ^ (i * 0xB125A2EA5F6B1E00 + 0x0000000145A5C105);
    }
    hash ^= HashOrZero(Return);
    return hash ^ 0x1FFFFFFFFFFFFFFF;
}

Vorn::String DelegateType::GetTypeName() const {
    Vorn::StringBuilder builder;
    Append(builder, "delegate ");
    AppendSignature(builder);
    return builder.ToString();
}

bool DelegateType::IsNotValueType() const { return true; }

uint32_t DelegateType::GetAllocatedSize() const { return DelegateSize; }

// Constructs in place, so the caller provides aligned storage of at least GetAllocatedSize bytes.
void* DelegateType::DefaultConstructValue(void* value) const { return new (value) Delegate(); }

void DelegateType::CopyConstructValue(void* destination, const void* source) const {
    new (destination) Delegate(DelegateAt(source));
}

// Ends the object only; the storage stays with the caller.
void DelegateType::DestructValue(void* value) const { static_cast<Delegate*>(value)->~Delegate(); }

Type* DelegateType::GetValueDynamicType(const void* value) const {
    const Function* function = DelegateAt(value).CalledFunction;
    // The cast is needed because this method is const while callers expect a mutable Type.
    return function != nullptr ? function->FunctionType : const_cast<DelegateType*>(this);
}

uint32_t DelegateType::HashValue(const void* value) const {
    const Delegate& delegate = DelegateAt(value);
    if (delegate.CalledFunction == nullptr) return 0;
    // Only the low 32 bits of the function's hash are used. The bound object is mixed in through
    // its handle's manager, and a handle without one adds nothing.
    uint32_t hash = static_cast<uint32_t>(delegate.CalledFunction->Hash()) * 0x9BF604DDu;
    if (delegate.This.Manager != nullptr) hash ^= delegate.This.Manager->Hash(delegate.This);
    return hash;
}

Vorn::String DelegateType::ValueToString(const void* value) const {
    const Function* function = DelegateAt(value).CalledFunction;
    if (function != nullptr) return function->ToSignatureString();
    // The local keeps the name alive while Concatenate reads it.
    Vorn::String typeName = GetTypeName();
    return Vorn::String::Concatenate(Vorn::StringRange("(null) "), typeName.All());
}

bool DelegateType::ValuesEqual(const void* a, const void* b) const { return DelegateAt(a) == DelegateAt(b); }

void DelegateType::AppendParameters(Vorn::StringBuilder& builder) const {
    Append(builder, "(");
    for (uint32_t i = 0; i < Parameters.Size(); ++i) {
        const DelegateParameter& parameter = *Parameters[i];
        if (i != 0) Append(builder, ", ");
        if (parameter.Name.Size() != 0) {
            Append(builder, parameter.Name);
            Append(builder, " : ");
        }
        // The type must be set here, since it is used without the null check that Hash makes.
        Append(builder, parameter.ParameterType->GetTypeName());
    }
    Append(builder, ")");
}

void DelegateType::AppendSignature(Vorn::StringBuilder& builder) const {
    AppendParameters(builder);
    // An unset return type prints like Void. Parameters a of type T and an unnamed U give "(a : T,
    // U)", and a return type R extends that to "(a : T, U) : R".
    if (Return == nullptr || Return == GetCoreTypes().Void) return;
    Append(builder, " : ");
    Append(builder, Return->GetTypeName());
}

Vorn::String DelegateType::GetSignatureText() const {
    Vorn::StringBuilder builder;
    AppendSignature(builder);
    return builder.ToString();
}

}  // namespace Mivra
