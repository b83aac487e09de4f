/*
 * Gathers the children of return, delete, throw and if statements as slot addresses rather than
 * nodes, so that whoever reads the list can replace a child in place.
 */
#include "script/compiler/syntax/StatementNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

void ReturnNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { ReturnValue.AppendTo(slots); }

void DeleteNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { DeletedObject.AppendTo(slots); }

void ThrowNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { Exception.AppendTo(slots); }

void IfRootNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { IfParts.AppendTo(slots); }

}  // namespace Mivra
