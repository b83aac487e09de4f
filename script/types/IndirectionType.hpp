#pragma once

#include <cstdint>

#include "script/types/Type.hpp"

namespace Mivra {

// The type "ref T" of a reference to a value of the value type T; its values are handles.
class IndirectionType : public Type {
public:
    static constexpr TypeKind OwnKind = TypeKind::Indirection;
    IndirectionType() : Type(OwnKind) {}

    BoundType* GetDerivedType() const override;
    uint64_t Hash() const override;
    // "ref" and the referenced type's name.
    Vorn::String GetTypeName() const override;
    bool IsNotValueType() const override;
    uint32_t GetAllocatedSize() const override;
    void* DefaultConstructValue(void* value) const override;
    void CopyConstructValue(void* destination, const void* source) const override;
    void DestructValue(void* value) const override;
    // The referenced value, or null when the handle refers to nothing.
    void* GetValueMemory(void* value) const override;
    Type* GetValueDynamicType(const void* value) const override;
    uint32_t HashValue(const void* value) const override;
    Vorn::String ValueToString(const void* value) const override;
    bool ValuesEqual(const void* a, const void* b) const override;

    BoundType* ReferencedType = nullptr;
};

}  // namespace Mivra
