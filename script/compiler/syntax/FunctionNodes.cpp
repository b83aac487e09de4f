#include "script/compiler/syntax/FunctionNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

void GenericFunctionNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    ScopeNode::PopulateChildren(slots);
    AppendSlots(slots, Parameters, Attributes);
}

Vorn::String FunctionNode::ToString() const {
    return Vorn::String::Concatenate(Vorn::StringRange("Function "), Name.All());
}

void FunctionNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { ReturnType.AppendTo(slots); }

void ConstructorNode::RemapReferences(const CloneMap& copies) {
    Remap(BaseInitializer, copies);
    Remap(ThisInitializer, copies);
}

}  // namespace Mivra
