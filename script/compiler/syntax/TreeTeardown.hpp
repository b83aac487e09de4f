#pragma once

namespace Mivra {

class NodeArena;
class SyntaxNode;

// Destroys every child of the node, and everything below them, as DestroyChildren would, for a
// node whose arena is freed right after: a child that the arena holds has only its destructor
// run, for the names, comments and locations it holds from outside the arena, and its memory
// stays in the arena; any other child is deleted. Each node's destructor runs once, after
// everything below it is gone. The node's own slots are left null.
void DestroyChildrenBeforeArena(SyntaxNode& node, NodeArena& arena);

// Set while a teardown runs the destructors of the nodes and syntax types whose children it
// destroys itself: DestroyChildren then has nothing to do.
extern constinit thread_local bool ChildrenTakenByTeardown;

}  // namespace Mivra
