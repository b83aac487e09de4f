/*
 * Handles values of type "any" in raw memory by passing each question on to the type stored inside
 * the value. Construction, copying and destruction go through Any itself, while memory, dynamic
 * type and hash are asked of StoredType with the address from GetData. A null StoredType marks an
 * empty any and is tested before each such call.
 */
#include "script/types/AnyType.hpp"

#include <new>

#include "script/types/CoreLibraryTypes.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {

namespace {

constexpr uint64_t Identity = 0x0A9B9A06BE5B6E65;

const Any& AnyAt(const void* value) { return *static_cast<const Any*>(value); }

}  // namespace

BoundType* AnyType::GetDerivedType() const { return TypeId<AnyType>(); }

uint64_t AnyType::Hash() const { return Identity; }

Vorn::String AnyType::GetTypeName() const {
    static const Vorn::String name("any");
    return name;
}

bool AnyType::IsNotValueType() const { return true; }

uint32_t AnyType::GetAllocatedSize() const { return AnySize; }

void* AnyType::DefaultConstructValue(void* value) const { return new (value) Any(); }

// The destination must be raw memory: an any already living there would be overwritten without its
// destructor being run.
void AnyType::CopyConstructValue(void* destination, const void* source) const { new (destination) Any(AnyAt(source)); }

void AnyType::DestructValue(void* value) const { static_cast<Any*>(value)->~Any(); }

void* AnyType::GetValueMemory(void* value) const {
    Any& any = *static_cast<Any*>(value);
    if (any.StoredType == nullptr) return any.Storage;
    // For a held reference type this goes two steps, from the any to the handle and on to the
    // object.
    return any.StoredType->GetValueMemory(any.GetData());
}

Type* AnyType::GetValueDynamicType(const void* value) const {
    const Any& any = AnyAt(value);
    if (any.StoredType == nullptr) return const_cast<AnyType*>(this);
    return any.StoredType->GetValueDynamicType(any.GetData());
}

uint32_t AnyType::HashValue(const void* value) const {
    const Any& any = AnyAt(value);
    return any.StoredType != nullptr ? any.StoredType->HashValue(any.GetData()) : 0;
}

Vorn::String AnyType::ValueToString(const void* value) const { return AnyAt(value).ToString(); }

bool AnyType::ValuesEqual(const void* a, const void* b) const { return AnyAt(a) == AnyAt(b); }

}  // namespace Mivra
