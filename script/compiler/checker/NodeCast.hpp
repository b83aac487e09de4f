#pragma once

#include "script/compiler/syntax/SyntaxNode.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/TypeId.hpp"

namespace Mivra {

// The node as a Node when its class is Node or derives from it; null for null and for a node of
// another class. Every node class has one bound type, whose base chain is the class's own: the
// test follows that short chain instead of the run-time type information of the deep node
// classes.
template <typename Node>
Node* NodeCast(SyntaxNode* node) {
    if (node == nullptr) return nullptr;
    const BoundType* wanted = TypeId<Node>();
    for (const BoundType* type = node->GetDerivedType(); type != nullptr; type = type->BaseType)
        if (type == wanted) return static_cast<Node*>(node);
    return nullptr;
}

template <typename Node>
const Node* NodeCast(const SyntaxNode* node) {
    return NodeCast<Node>(const_cast<SyntaxNode*>(node));
}

}  // namespace Mivra
