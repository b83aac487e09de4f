#pragma once

#include "script/compiler/Token.hpp"
#include "support/Array.hpp"

namespace Mivra {

class RootNode;

// Gives each line comment to the outermost node that starts on the comment's line or, when
// none does, on the nearest following line of the same origin that has a node; attribute nodes
// and what lies below them take no comments, and comments after an origin's last node are
// dropped. A node takes its comments in the order of the array.
void AssignComments(RootNode* root, const Vorn::Array<Token>& comments);

}  // namespace Mivra
