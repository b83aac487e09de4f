#include "script/types/Function.hpp"

#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Variable.hpp"

namespace Mivra {

BoundType* Function::GetDerivedType() const { return TypeId<Function>(); }

Vorn::String Function::ToString() const {
    Vorn::String signature = FunctionType->GetSignatureText();
    Vorn::StringRange prefix(This == nullptr ? "[Static] " : "");
    return Vorn::String::Concatenate(prefix, Name.All(), signature.All());
}

Vorn::String Function::ToSignatureString() const {
    Vorn::String ownerName = Owner->GetTypeName();
    Vorn::String signature = FunctionType->GetSignatureText();
    return Vorn::String::Concatenate(ownerName.All(), Vorn::StringRange("."), Name.All(), signature.All());
}

const CodeLocation* Function::GetCodeLocation(int32_t programCounter) const {
    if (programCounter < 0) return nullptr;
    const auto* found = LocationMap.FindPair(static_cast<uint32_t>(programCounter));
    return found != nullptr ? &found->value : nullptr;
}

uint64_t Function::Hash() const {
    uint64_t thisHash = This != nullptr ? This->ResultType->Hash() : 0;
    uint32_t nameHash = Name.Hash() * 13u;
    return thisHash ^ (FunctionType->Hash() * 27697) ^ (Owner->Hash() * 4738837) ^ nameHash;
}

}  // namespace Mivra
