#include "script/vm/Any.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

#include "script/types/Type.hpp"

namespace Mivra {

Any::Any(const Any& other) {
    if (other.StoredType == nullptr) return;
    other.StoredType->CopyConstructValue(Reserve(other.StoredType), other.GetData());
}

Any::Any(const void* data, Type* type) { type->CopyConstructValue(Reserve(type), data); }

Any::~Any() { Destroy(); }

// Each replacement moves the old value into a temporary, puts the new value in place and lets
// the temporary end the old one. The other Any of an assignment cannot lie inside this one's
// value: an Any is larger than the values kept in place.
static_assert(sizeof(Any) > Any::InlineCapacity);
Any& Any::operator=(const Any& other) {
    if (this == &other) return *this;
    Any replaced(*this, TakeOver);
    if (other.StoredType != nullptr)
        other.StoredType->CopyConstructValue(Reserve(other.StoredType), other.GetData());
    else
        std::memset(Storage, 0, sizeof(Storage));
    return *this;
}

// The data may lie inside the old value, so the copy is made before the old value moves.
void Any::Assign(const void* data, Type* type) {
    if (StoredType != nullptr && data == GetData()) return;
    Any made(data, type);
    Any replaced(*this, TakeOver);
    new (this) Any(made, TakeOver);
}

void Any::DefaultConstruct(Type* type) {
    Any replaced(*this, TakeOver);
    type->DefaultConstructValue(Reserve(type));
}

// The bytes of an Any hold no address of the Any itself, so they move as they are. The other
// Any's storage is left to the value that the caller puts there next.
Any::Any(Any& other, TakeOverTag) : StoredType(other.StoredType) {
    std::memcpy(Storage, other.Storage, sizeof(Storage));
    other.StoredType = nullptr;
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
