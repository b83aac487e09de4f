#pragma once

#include <cstdint>

#include "script/types/Type.hpp"

namespace Mivra {

// The type "any": its values carry a value of any type together with that type. The Core
// library holds the only instance.
class AnyType : public Type {
public:
    static constexpr TypeKind OwnKind = TypeKind::Any;
    AnyType() : Type(OwnKind) {}

    BoundType* GetDerivedType() const override;
    uint64_t Hash() const override;
    Vorn::String GetTypeName() const override;
    bool IsNotValueType() const override;
    uint32_t GetAllocatedSize() const override;
    void* DefaultConstructValue(void* value) const override;
    void CopyConstructValue(void* destination, const void* source) const override;
    void DestructValue(void* value) const override;
    // The held value's memory as its type gives it; the storage itself when empty.
    void* GetValueMemory(void* value) const override;
    // The held value's dynamic type; this type when empty.
    Type* GetValueDynamicType(const void* value) const override;
    // The held value's hash; 0 when empty.
    uint32_t HashValue(const void* value) const override;
    // The held value's text; "<empty>" when empty.
    Vorn::String ValueToString(const void* value) const override;
    bool ValuesEqual(const void* a, const void* b) const override;
};

}  // namespace Mivra
