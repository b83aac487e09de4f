/*
 * Implements a reference type whose values are Handle objects living directly in the caller's
 * storage. Copying, destruction and comparison go through Handle's own operations, and the
 * handle's manager supplies the hash. The type's own name and hash come from ReferencedType, which
 * has to be set before either is asked for.
 */
#include "script/types/IndirectionType.hpp"

#include <new>

#include "script/types/BoundType.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HandleManager.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {

namespace {

constexpr uint64_t IdentityMask = 0x01A4E01A76E5A4A7;

const Handle& HandleAt(const void* value) { return *static_cast<const Handle*>(value); }

}  // namespace

BoundType* IndirectionType::GetDerivedType() const { return TypeId<IndirectionType>(); }

// The non-zero mask keeps this hash different from the referenced type's own.
uint64_t IndirectionType::Hash() const { return ReferencedType->Hash() ^ IdentityMask; }

Vorn::String IndirectionType::GetTypeName() const {
    Vorn::String referencedName = ReferencedType->GetTypeName();
    return Vorn::String::Concatenate(Vorn::StringRange("ref "), referencedName.All());
}

bool IndirectionType::IsNotValueType() const { return true; }

uint32_t IndirectionType::GetAllocatedSize() const { return HandleSize; }

// Needs raw storage of HandleSize bytes: a live handle there would be overwritten without its
// destructor running.
void* IndirectionType::DefaultConstructValue(void* value) const { return new (value) Handle(); }

void IndirectionType::CopyConstructValue(void* destination, const void* source) const {
    new (destination) Handle(HandleAt(source));
}

// Ends the handle but leaves its storage to the caller.
void IndirectionType::DestructValue(void* value) const { static_cast<Handle*>(value)->~Handle(); }

void* IndirectionType::GetValueMemory(void* value) const { return HandleAt(value).Dereference(); }

Type* IndirectionType::GetValueDynamicType(const void* value) const {
    BoundType* stored = HandleAt(value).StoredType;
    // A handle with no stored type reports this reference type itself.
    return stored != nullptr ? static_cast<Type*>(stored) : const_cast<IndirectionType*>(this);
}

uint32_t IndirectionType::HashValue(const void* value) const {
    const Handle& handle = HandleAt(value);
    // A handle without a manager hashes to 0.
    return handle.Manager != nullptr ? handle.Manager->Hash(handle) : 0;
}

Vorn::String IndirectionType::ValueToString(const void* value) const {
    return HandleValueToString(HandleAt(value), ReferencedType);
}

bool IndirectionType::ValuesEqual(const void* a, const void* b) const { return HandleAt(a) == HandleAt(b); }

}  // namespace Mivra
