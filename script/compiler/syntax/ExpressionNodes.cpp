/*
 * Gives expression nodes their display text and redirects an unnamed operand's reference when a
 * tree is copied.
 */
#include "script/compiler/syntax/ExpressionNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

Vorn::String BinaryOperatorNode::ToString() const { return OperatorText(Operator); }

Vorn::String UnaryOperatorNode::ToString() const { return OperatorText(Operator); }

Vorn::String TypeCastNode::ToString() const {
    if (Type == nullptr) return Vorn::String("Implicit cast");
    return Vorn::String::Concatenate(Vorn::StringRange("Cast to "), Type->ToString().All());
}

// Target is a plain pointer outside the child fields, so it has to be looked up among the copies
// separately.
void UnnamedOperandNode::RemapReferences(const CloneMap& copies) { Remap(Target, copies); }

Vorn::String ValueNode::ToString() const { return Value.Text; }

Vorn::String LocalVariableReferenceNode::ToString() const {
    return Vorn::String::Concatenate(Vorn::StringRange("[Local Variable]"), Value.Text.All());
}

}  // namespace Mivra
