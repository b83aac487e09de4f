#include "script/compiler/syntax/PostExpressionNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

void PostExpressionNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { LeftOperand.AppendTo(slots); }

Vorn::String FunctionCallNode::ToString() const { return Vorn::String("(...)"); }

void FunctionCallNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    PostExpressionNode::PopulateChildren(slots);
    Arguments.AppendTo(slots);
}

Vorn::String IndexerCallNode::ToString() const { return Vorn::String("[...]"); }

void IndexerCallNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    PostExpressionNode::PopulateChildren(slots);
    Arguments.AppendTo(slots);
}

Vorn::String MemberAccessNode::ToString() const {
    return Vorn::String::Concatenate(OperatorText(Operator).All(), Name.All());
}

Vorn::String TypeMemberAccessNode::ToString() const {
    Vorn::String type = ReferencedSyntaxType != nullptr ? ReferencedSyntaxType->ToString() : Vorn::String();
    return Vorn::String::Concatenate(type.All(), OperatorText(Operator).All(), Name.All());
}

void TypeMemberAccessNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) {
    ReferencedSyntaxType.AppendTo(slots);
}

void CreationInitializerNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    PostExpressionNode::PopulateChildren(slots);
    AppendSlots(slots, AddInitializers, MemberInitializers, InitializerStatements);
}

void CreationMemberInitializerNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { Value.AppendTo(slots); }

void CreationAddInitializerNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { Arguments.AppendTo(slots); }

}  // namespace Mivra
