/*
 * Gives types their shared behaviour: defaults for the virtual questions, tests of a type's kind,
 * and two relations, kinship (IsA) and sameness (IsSame). The member look-ups answer null or an
 * empty range unless a class overrides them, so a caller can ask without testing the kind first.
 * IsDerivedOrSame sends bound types and references to IsA and the rest to IsSame, which compares
 * references and delegate signatures by calling itself on their parts.
 */
#include "script/types/Type.hpp"

#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/IndirectionType.hpp"

namespace Mivra {

BoundType* Type::GetDerivedType() const { return TypeId<Type>(); }

Vorn::String Type::ToString() const { return GetTypeName(); }

// A type whose slot holds a handle to an object must override this, because the allocated size is
// then that of the object.
uint32_t Type::GetCopyableSize() const { return GetAllocatedSize(); }

void* Type::GetValueMemory(void* value) const { return value; }

Function* Type::FindFunctionByParameters(const Vorn::String&, const Vorn::Array<Type*>&, Type*, uint32_t) const {
    return nullptr;
}

Function* Type::GetPreConstructor() const { return nullptr; }

Function* Type::GetDestructor() const { return nullptr; }

const Vorn::Array<Function*>* Type::GetOverloadedInstanceFunctions(const Vorn::String&) const { return nullptr; }

const Vorn::Array<Function*>* Type::GetOverloadedStaticFunctions(const Vorn::String&) const { return nullptr; }

const Vorn::Array<Function*>* Type::GetConstructors() const { return nullptr; }

const Vorn::Array<Function*>* Type::GetInheritedConstructors() const { return nullptr; }

Field* Type::GetInstanceField(const Vorn::String&) const { return nullptr; }

Field* Type::GetStaticField(const Vorn::String&) const { return nullptr; }

Property* Type::GetInstanceGetterSetter(const Vorn::String&) const { return nullptr; }

Property* Type::GetStaticGetterSetter(const Vorn::String&) const { return nullptr; }

std::span<SendsEvent* const> Type::GetSendsEvents() const { return {}; }

bool Type::IsDerivedOrSame(const Type* a, const Type* b) {
    // When b is not a bound type, KindCast yields null and IsA answers false, so a bound type does
    // not fit a reference or a delegate.
    if (auto* boundA = KindCast<BoundType>(a)) return IsA(boundA, KindCast<BoundType>(b));
    if (auto* refA = KindCast<IndirectionType>(a)) {
        auto* refB = KindCast<IndirectionType>(b);
        // With D derived from B, a reference to D passes for one to B: IsA misses at D, steps to
        // its BaseType and matches. The other way round it climbs from B, does not meet D and
        // answers false.
        return refB != nullptr && IsA(refA->ReferencedType, refB->ReferencedType);
    }
    return IsSame(a, b);
}

bool Type::IsAnyType(const Type* type) { return KindCast<AnyType>(type) != nullptr; }

bool Type::IsDelegateType(const Type* type) { return KindCast<DelegateType>(type) != nullptr; }

bool Type::IsEnumOrFlags(const Type* type) {
    auto* bound = KindCast<BoundType>(type);
    return bound != nullptr && (bound->SpecialType == BoundType::Enum || bound->SpecialType == BoundType::Flags);
}

bool Type::IsHandleType(const Type* type) {
    if (KindCast<IndirectionType>(type) != nullptr) return true;
    auto* bound = KindCast<BoundType>(type);
    return bound != nullptr && bound->CopyMode == BoundType::ReferenceType;
}

bool Type::IsValueType(const Type* type) {
    auto* bound = KindCast<BoundType>(type);
    return bound != nullptr && bound->CopyMode == BoundType::ValueType;
}

BoundType* Type::GetHandleType(Type* type) {
    // References are tested first because they are not bound types and have no copy mode to read.
    if (auto* reference = KindCast<IndirectionType>(type)) return reference->ReferencedType;
    auto* bound = KindCast<BoundType>(type);
    return bound != nullptr && bound->CopyMode == BoundType::ReferenceType ? bound : nullptr;
}

bool IsA(const BoundType* type, const BoundType* base) {
    if (base == nullptr) return false;
    // The walk starts at the type itself, so a type is a kind of itself, and it ends at a null
    // BaseType. The chain of bases must therefore have no cycle.
    for (; type != nullptr; type = type->BaseType)
        if (type == base || type->Name == base->Name) return true;
    return false;
}

namespace {

// Whether two types of one kind and one identity are the same type. An identity is a hash, so
// types of different names or signatures may share one.
bool SameDescription(const Type* a, const Type* b) {
    // The untested casts of b rely on IsSame having found the kinds equal and neither pointer
    // null.
    if (auto* bound = KindCast<BoundType>(a)) return bound->Name == static_cast<const BoundType*>(b)->Name;
    if (auto* reference = KindCast<IndirectionType>(a))
        return IsSame(reference->ReferencedType, static_cast<const IndirectionType*>(b)->ReferencedType);
    if (auto* signature = KindCast<DelegateType>(a)) {
        auto* other = static_cast<const DelegateType*>(b);
        // The sizes must match before the loop, which indexes both parameter lists with one
        // counter.
        if (signature->Parameters.Size() != other->Parameters.Size() || !IsSame(signature->Return, other->Return))
            return false;
        for (uint32_t i = 0; i < signature->Parameters.Size(); ++i) {
            const DelegateParameter& parameter = *signature->Parameters[i];
            const DelegateParameter& otherParameter = *other->Parameters[i];
            if (parameter.Name != otherParameter.Name || !IsSame(parameter.ParameterType, otherParameter.ParameterType))
                return false;
        }
        return true;
    }
    // There is one any type.
    return true;
}

}  // namespace

// The descriptions are compared before the identities: two signatures of different lengths, the
// most common difference between overloads, differ at once, before any identity is computed.
bool IsSame(const Type* a, const Type* b) {
    // Two nulls count as the same; a null and a type do not.
    if (a == b) return true;
    return a != nullptr && b != nullptr && a->Kind == b->Kind && SameDescription(a, b) && a->Hash() == b->Hash();
}

}  // namespace Mivra
