#pragma once

#include <cstddef>

#include "script/compiler/TokenId.hpp"
#include "script/compiler/syntax/NodeArena.hpp"
#include "script/compiler/syntax/NodeComments.hpp"
#include "script/compiler/syntax/NodeList.hpp"
#include "script/compiler/syntax/NodeLocation.hpp"
#include "script/compiler/syntax/SyntaxClass.hpp"
#include "support/Array.hpp"
#include "support/HashMap.hpp"
#include "support/IMivraObject.hpp"
#include "support/String.hpp"

namespace Mivra {

// The copies made by one Clone, by the node they were copied from.
using CloneMap = Vorn::HashMap<const SyntaxNode*, SyntaxNode*>;

// The base of every node of a syntax tree. A node owns exactly the children that its slot
// operations report: walkers visit them, Clone copies them deeply and destruction deletes
// them. Every other pointer of a node is a reference that copies share.
//
// The identity (GetDerivedType), the syntax class (GetSyntaxClass) and the copy constructor step
// (Copy) of every class that the compiler creates are defined from the class table of the Syntax
// library. A class that holds children or syntax types names the fields that hold them as
// ChildFields, NonTraversedFields and SyntaxTypeFields, and one that holds memory of its own
// outside the tree's arena names those fields as HeldFields.
class SyntaxNode : public IMivraObject {
public:
    SyntaxNode() = default;
    // Copies the location only: the copy has no parent until the tree's links are fixed, and
    // no comments.
    SyntaxNode(const SyntaxNode& other) : Location(other.Location.CopyWithinTree()) {}
    SyntaxNode& operator=(const SyntaxNode&) = delete;

    // From the arena of the tree being parsed, or else counted on the heap "Global", like the
    // lists they hold, so that a tree left undeleted shows in the heap's statistics.
    static void* operator new(size_t size) { return AllocateNodeMemory(size, NodeMemoryKind::Node); }
    static void operator delete(void* pointer, size_t size) { FreeNodeMemory(pointer, size); }

    // The node's short text; by default the name of its class.
    virtual Vorn::String ToString() const;

    // A deep copy of the node and everything it owns. Parent links are set below the copy as
    // FixParentPointers sets them, within non-traversed children too; the copy's own parent is
    // null. A reference to a node inside the copied subtree is pointed at that node's copy;
    // references to anything else are shared.
    SyntaxNode* Clone() const;

    // The node's class, as the passes over a tree dispatch on it.
    virtual const SyntaxClass& GetSyntaxClass() const = 0;

    // Slot operations. Each appends the addresses of the node's non-null fields of its kind, in
    // walk order: the children that walkers visit; the children that walkers must not visit
    // but copying and destruction reach; the syntax types.
    void PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { GetSyntaxClass().AppendChildren(*this, slots); }
    void PopulateNonTraversedChildren(Vorn::Array<SyntaxNode**>& slots) {
        GetSyntaxClass().AppendNonTraversedChildren(*this, slots);
    }
    void PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { GetSyntaxClass().AppendSyntaxTypes(*this, slots); }

    // A node holds no children and no syntax types unless its class names the fields that do.
    using ChildFields = SlotFields<>;
    using NonTraversedFields = SlotFields<>;
    using SyntaxTypeFields = SlotFields<>;
    // The fields, other than children and syntax types, that hold memory outside the tree's
    // arena: names, texts, arrays and lists of references. A teardown that frees the arena
    // whole gives back these, the location and the comments of a node rather than run its
    // destructor. A class that adds such a field names it here, after those of its base.
    using HeldFields = SlotFields<>;

    // The node whose child this node is; null for the root, and in a new node or a copy until
    // the parent links are set.
    SyntaxNode* Parent = nullptr;
    NodeLocation Location;
    // The line comments that the compile pipeline attaches to the node.
    NodeComments Comments;

protected:
    // Deletes every child and syntax type in the fields that Node names and nulls their slots.
    // Each class that names fields runs it for itself in its destructor, so the most derived
    // class deletes everything and its bases find nothing left.
    template <typename Node>
    void DestroyChildren() {
        DestroyChildren(SyntaxClassOf<Node>);
    }

    // A new node of this node's class, copy-constructed from it: it still shares the children.
    virtual SyntaxNode* Copy() const = 0;
    // Points the node's references to copied nodes at their copies.
    virtual void RemapReferences(const CloneMap& copies);

    // The copy of the referenced node when this Clone copied it; the node itself otherwise.
    template <typename T>
    static void Remap(T*& reference, const CloneMap& copies) {
        if (reference == nullptr) return;
        if (const auto* copy = copies.FindPair(reference)) reference = static_cast<T*>(copy->value);
    }
    template <typename T>
    static void Remap(NodeList<T>& references, const CloneMap& copies) {
        for (uint32_t i = 0; i < references.Size(); ++i) Remap(*references.Slot(i), copies);
    }
    template <typename T>
    static void Remap(Vorn::Array<T*>& references, const CloneMap& copies) {
        for (T*& reference : references) Remap(reference, copies);
    }

private:
    void DestroyChildren(const SyntaxClass& slotsOf);
    SyntaxNode* CopyTree(CloneMap& copies) const;
    void RemapTree(const CloneMap& copies);
};

// Sets the parent links of the subtree below node through the children that walkers visit,
// and node's own link to parent.
void FixParentPointers(SyntaxNode* node, SyntaxNode* parent);
// Clears the parent links of node and of the subtree below it through the children that
// walkers visit.
void ClearParentPointers(SyntaxNode* node);

// A deep copy of node with its own class; null for null.
template <typename T>
T* Clone(const T* node) {
    return node != nullptr ? static_cast<T*>(node->Clone()) : nullptr;
}

// The spelling of an operator that a node holds; the empty String for Invalid, which stands
// for none.
Vorn::String OperatorText(TokenId id);

}  // namespace Mivra
