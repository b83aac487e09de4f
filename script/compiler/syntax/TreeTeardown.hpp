#pragma once

namespace Mivra {

class NodeArena;
class SyntaxNode;

// Destroys every child of the node, and everything below them, as DestroyChildren would, for a
// node whose arena is freed right after. The arena is swept rather than the tree walked: every
// node and syntax type that the arena holds, the node itself included, gives back only what it
// holds from outside the arena (its held fields, list pages made elsewhere, a counted location
// source, comments), and its memory stays in the arena. Any node or syntax type from elsewhere
// that one of them, or the node, owns is deleted with what it owns from elsewhere. The node's
// own slots are left null.
void DestroyChildrenBeforeArena(SyntaxNode& node, NodeArena& arena);

}  // namespace Mivra
