/*
 * Allocates the root with the tree and deletes it with the tree.
 */
#include "script/compiler/syntax/SyntaxTree.hpp"

#include "script/compiler/syntax/DeclarationNodes.hpp"

namespace Mivra {

SyntaxTree::SyntaxTree() : Root(new RootNode()) {}

SyntaxTree::~SyntaxTree() { delete Root; }

}  // namespace Mivra
