/*
 * Gives call, index and member access nodes their short text, which leaves out the left operand
 * and any arguments.
 */
#include "script/compiler/syntax/PostExpressionNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/types/Field.hpp"

namespace Mivra {

Vorn::String FunctionCallNode::ToString() const { return Vorn::String("(...)"); }

Vorn::String IndexerCallNode::ToString() const { return Vorn::String("[...]"); }

Vorn::String MemberAccessNode::ToString() const {
    return Vorn::String::Concatenate(OperatorText(Operator).All(), Name.All());
}

Field* MemberAccessNode::AccessedField() const {
    // The downcast holds only for a FieldMember, since a GetterSetterMember keeps its property in
    // the same pointer.
    return MemberType == FieldMember ? static_cast<Field*>(AccessedProperty) : nullptr;
}

Vorn::String TypeMemberAccessNode::ToString() const {
    // Without a type node the text is just the operator and the name.
    Vorn::String type = ReferencedSyntaxType != nullptr ? ReferencedSyntaxType->ToString() : Vorn::String();
    return Vorn::String::Concatenate(type.All(), OperatorText(Operator).All(), Name.All());
}

}  // namespace Mivra
