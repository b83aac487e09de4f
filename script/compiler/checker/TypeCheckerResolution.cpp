#include "script/compiler/checker/NodeCast.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/LibraryBuilder.hpp"

namespace Mivra {

// A named type (the most written, so asked first), "any", "ref" of a named value type or a
// delegate signature; everything else, and a name that nothing declares, is refused.
Type* TypeChecker::ResolveSyntaxType(SyntaxType* type, const NodeLocation& location) {
    if (auto* named = NodeCast<BoundSyntaxType>(type)) return ResolveNamedType(named, location);
    if (NodeCast<AnySyntaxType>(type) != nullptr) return Core::GetAnyType();
    if (auto* reference = NodeCast<IndirectionSyntaxType>(type)) {
        if (auto* named = NodeCast<BoundSyntaxType>(reference->ReferencedType.Get())) {
            BoundType* referenced = ResolveNamedType(named, location);
            if (referenced->CopyMode != BoundType::ReferenceType) return Builder->GetIndirectionType(referenced);
        }
        Vorn::String text = reference->ReferencedType->ToString();
        Errors->Raise(Locate(location), ErrorCode::ReferencesOnlyToNamedValueTypes, text.Data());
        return Core::GetInstance().ErrorType;
    }
    if (auto* delegate = NodeCast<DelegateSyntaxType>(type)) {
        LibraryBuilder::Parameters parameters;
        for (DelegateSyntaxParameter& parameter : delegate->Parameters)
            *parameters.PushBack() = {parameter.Name, ResolveSyntaxType(parameter.Type, location), 0};
        Type* returnType =
            delegate->ReturnType != nullptr ? ResolveSyntaxType(delegate->ReturnType, location) : Core::GetVoidType();
        return Builder->GetDelegateType(parameters, returnType);
    }
    Vorn::String text = type->ToString();
    Errors->Raise(Locate(location), ErrorCode::ReferenceToUndefinedType, text.Data());
    return Core::GetInstance().ErrorType;
}

// The script's own types and the instances made so far come first, then the module's types.
// Every class and enum is made before any name is resolved, and a type made later takes no name
// that names a type already, so a name once resolved is kept.
BoundType* TypeChecker::ResolveNamedType(BoundSyntaxType* type, const NodeLocation& location) {
    const Vorn::String& name = type->TypeName;
    if (BoundType* resolved = ResolvedNames.FindValue(name, nullptr)) return resolved;
    BoundType* found = Builder->TypesByName.FindValue(name, nullptr);
    if (found == nullptr) found = ExternalTypes.FindValue(name, nullptr);
    if (found != nullptr) {
        ResolvedNames.Insert(name, found);
        return found;
    }
    Vorn::String text = type->ToString();
    Errors->Raise(Locate(location), ErrorCode::ReferenceToUndefinedType, text.Data());
    return Core::GetInstance().ErrorType;
}

}  // namespace Mivra
