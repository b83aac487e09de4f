#pragma once

#include "script/compiler/Token.hpp"
#include "script/compiler/syntax/NodeLocation.hpp"
#include "support/String.hpp"

namespace Mivra {

class ExpressionNode;
class MemberAccessNode;

// The operator tokens of nodes that the parser makes up rather than reads: "." of the member
// accesses and "=" of the assignments that rewritten code holds. Each is built on first use
// and kept for the life of the process, so every tree may point at it.
const Token& AccessToken();
const Token& AssignmentToken();

// A made-up member access of the name on the object, which it takes over, with AccessToken.
MemberAccessNode* MakeMemberAccess(ExpressionNode* object, const Vorn::String& name, const NodeLocation& location);

}  // namespace Mivra
