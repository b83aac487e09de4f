#include "script/compiler/syntax/ExpressionNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

Vorn::String BinaryOperatorNode::ToString() const { return OperatorText(Operator); }

void BinaryOperatorNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    AppendSlots(slots, LeftOperand, RightOperand);
}

Vorn::String UnaryOperatorNode::ToString() const { return OperatorText(Operator); }

void UnaryOperatorNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { Operand.AppendTo(slots); }

Vorn::String TypeCastNode::ToString() const {
    if (Type == nullptr) return Vorn::String("Implicit cast");
    return Vorn::String::Concatenate(Vorn::StringRange("Cast to "), Type->ToString().All());
}

void TypeCastNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { Operand.AppendTo(slots); }

void TypeCastNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { Type.AppendTo(slots); }

void TypeIdNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { Value.AppendTo(slots); }

void TypeIdNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { CompileTimeSyntaxType.AppendTo(slots); }

void CreationCallNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { CreatedSyntaxType.AppendTo(slots); }

void UnnamedOperandNode::RemapReferences(const CloneMap& copies) { Remap(Target, copies); }

void StringInterpolantNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { Elements.AppendTo(slots); }

Vorn::String ValueNode::ToString() const { return Value.Text; }

Vorn::String LocalVariableReferenceNode::ToString() const {
    return Vorn::String::Concatenate(Vorn::StringRange("[Local Variable]"), Value.Text.All());
}

}  // namespace Mivra
