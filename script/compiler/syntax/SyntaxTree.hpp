#pragma once

namespace Mivra {

class RootNode;

// The syntax tree of one compilation: it owns its root, and destroying it frees every node.
class SyntaxTree {
public:
    // Makes an empty root.
    SyntaxTree();
    SyntaxTree(const SyntaxTree&) = delete;
    SyntaxTree& operator=(const SyntaxTree&) = delete;
    ~SyntaxTree();

    RootNode* Root;
};

}  // namespace Mivra
