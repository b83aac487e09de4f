#pragma once

namespace Mivra {

class NodeArena;
class SyntaxNode;

// Destroys every child of the node, and everything below them, as DestroyChildren would, for a
// node whose arena is freed right after: a child that the arena holds only gives back what it
// holds from outside the arena (its held fields, list pages made elsewhere, a counted location
// source, comments), and its memory stays in the arena; any other child is deleted. Each node
// is taken apart once, after everything below it is gone. The node's own slots are left null.
void DestroyChildrenBeforeArena(SyntaxNode& node, NodeArena& arena);

// Set while a teardown runs the destructors of the nodes and syntax types whose children it
// destroys itself: DestroyChildren then has nothing to do.
extern constinit thread_local bool ChildrenTakenByTeardown;

}  // namespace Mivra
