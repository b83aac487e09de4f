/*
 * Gives a variable node its text form, the bare name alone.
 */
#include "script/compiler/syntax/VariableNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

Vorn::String VariableNode::ToString() const { return Name; }

}  // namespace Mivra
