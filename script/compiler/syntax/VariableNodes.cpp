#include "script/compiler/syntax/VariableNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

Vorn::String VariableNode::ToString() const { return Name; }

void VariableNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { InitialValue.AppendTo(slots); }

void VariableNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { ResultSyntaxType.AppendTo(slots); }

void LocalVariableNode::PopulateNonTraversedChildren(Vorn::Array<SyntaxNode**>& slots) { Attributes.AppendTo(slots); }

void MemberVariableNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    VariableNode::PopulateChildren(slots);
    AppendSlots(slots, Attributes, Get, Set);
}

}  // namespace Mivra
