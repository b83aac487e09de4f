#pragma once

#include "script/compiler/syntax/NodeLocation.hpp"
#include "support/String.hpp"

namespace Mivra {

class ExpressionNode;
class MemberAccessNode;

// A made-up member access of the name on the object, which it takes over and links, with ".",
// located at the location, a location of a node of the same tree.
MemberAccessNode* MakeMemberAccess(ExpressionNode* object, const Vorn::String& name, const NodeLocation& location);

}  // namespace Mivra
