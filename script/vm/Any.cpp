#include "script/vm/Any.hpp"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "script/types/Type.hpp"

namespace Mivra {

Any::Any(const Any& other) {
    if (other.StoredType == nullptr) return;
    other.StoredType->CopyConstructValue(Reserve(other.StoredType), other.GetData());
}

Any::Any(const void* data, Type* type) { type->CopyConstructValue(Reserve(type), data); }

Any::~Any() { Destroy(); }

// Each replacement makes the new value in a temporary, swaps it in and lets the temporary end
// the old one.
Any& Any::operator=(const Any& other) {
    if (this == &other) return *this;
    Any copy(other);
    Swap(copy);
    return *this;
}

void Any::Assign(const void* data, Type* type) {
    if (StoredType != nullptr && data == GetData()) return;
    Any copy(data, type);
    Swap(copy);
}

void Any::DefaultConstruct(Type* type) {
    Any made;
    type->DefaultConstructValue(made.Reserve(type));
    Swap(made);
}

// The bytes of an Any hold no address of the Any itself, so they move as they are.
void Any::Swap(Any& other) {
    unsigned char storage[sizeof(Storage)];
    std::memcpy(storage, Storage, sizeof(Storage));
    std::memcpy(Storage, other.Storage, sizeof(Storage));
    std::memcpy(other.Storage, storage, sizeof(Storage));
    std::swap(StoredType, other.StoredType);
}

bool Any::IsInline(const Type* type) { return type->GetCopyableSize() <= InlineCapacity; }

void* Any::GetData() { return const_cast<void*>(static_cast<const Any*>(this)->GetData()); }

const void* Any::GetData() const {
    if (StoredType == nullptr || IsInline(StoredType)) return Storage;
    void* block;
    std::memcpy(&block, Storage, sizeof(block));
    return block;
}

void* Any::Reserve(Type* type) {
    StoredType = type;
    if (IsInline(type)) return Storage;
    void* block = std::malloc(type->GetCopyableSize());
    std::memcpy(Storage, &block, sizeof(block));
    return block;
}

void Any::Destroy() {
    if (StoredType == nullptr) return;
    void* data = GetData();
    StoredType->DestructValue(data);
    if (data != Storage) std::free(data);
    std::memset(Storage, 0, sizeof(Storage));
    StoredType = nullptr;
}

Vorn::String Any::ToString() const {
    if (StoredType == nullptr) return Vorn::String("<empty>");
    return StoredType->ValueToString(GetData());
}

bool Any::operator==(const Any& other) const {
    if (StoredType != other.StoredType) return false;
    return StoredType == nullptr || StoredType->ValuesEqual(GetData(), other.GetData());
}

}  // namespace Mivra

namespace Vorn {

uint32_t KeyTraits<Mivra::Any>::Hash(const Mivra::Any& key) {
    const Mivra::Type* type = key.GetStoredType();
    return type != nullptr ? type->HashValue(key.GetData()) : 0;
}

}  // namespace Vorn
