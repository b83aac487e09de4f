#pragma once

#include <cstdint>

#include "script/types/DelegateParameter.hpp"
#include "script/types/Type.hpp"
#include "support/Array.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

// A function signature: parameters and return type. Its values are delegates, a function
// together with the object it is to be called on.
class DelegateType : public Type {
public:
    static constexpr TypeKind OwnKind = TypeKind::Delegate;
    DelegateType() : Type(OwnKind) {}

    BoundType* GetDerivedType() const override;
    uint64_t Hash() const override;
    // "delegate" and the signature text.
    Vorn::String GetTypeName() const override;
    bool IsNotValueType() const override;
    uint32_t GetAllocatedSize() const override;
    void* DefaultConstructValue(void* value) const override;
    void CopyConstructValue(void* destination, const void* source) const override;
    void DestructValue(void* value) const override;
    // The called function's signature, or this type for a delegate without function.
    Type* GetValueDynamicType(const void* value) const override;
    // 0 for a delegate without function.
    uint32_t HashValue(const void* value) const override;
    // The called function's signature text; "(null) " and the type's name for a delegate
    // without function.
    Vorn::String ValueToString(const void* value) const override;
    bool ValuesEqual(const void* a, const void* b) const override;

    // "(", each parameter as "name : Type" (or "Type" when unnamed) separated by ", ", ")".
    void AppendParameters(Vorn::StringBuilder& builder) const;
    // The parameters, then " : " and the return type's name unless nothing is returned.
    void AppendSignature(Vorn::StringBuilder& builder) const;
    Vorn::String GetSignatureText() const;

    Vorn::Array<DelegateParameter> Parameters;
    // The Core library's Void type when nothing is returned; null until the builder sets it.
    Type* Return = nullptr;
    // Frame offset of the return value.
    int32_t ReturnStackOffset = 0;
    // Frame offset at which a this handle follows the parameters.
    int32_t ThisStackOffset = 0;
    // Bytes taken by the return value and the parameters, this not included.
    int32_t TotalStackSize = 0;
};

}  // namespace Mivra
