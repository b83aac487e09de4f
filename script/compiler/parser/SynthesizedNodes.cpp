/*
 * Builds a member access node and links it with its operand in both directions.
 */
#include "script/compiler/parser/SynthesizedNodes.hpp"

#include "script/compiler/syntax/PostExpressionNodes.hpp"

namespace Mivra {
MemberAccessNode* MakeMemberAccess(ExpressionNode* object, const Vorn::String& name, const NodeLocation& location) {
    auto* access = new MemberAccessNode();
    access->Location = location.CopyWithinTree();
    access->LeftOperand = object;
    // A null object is accepted and leaves the access without a left operand.
    if (object != nullptr) object->Parent = access;
    access->Operator = TokenId::Access;
    access->Name = name;
    return access;
}

}  // namespace Mivra
