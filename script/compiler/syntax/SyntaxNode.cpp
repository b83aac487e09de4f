/*
 * Carries out the recursive operations on whole subtrees: cloning, destruction and the setting or
 * clearing of parent links. Cloning and destruction reach children through slot addresses, so they
 * can replace or null the owning field in place, and they cover non-traversed children and syntax
 * types as well. The parent-link passes follow only the fields that walkers visit.
 */
#include "script/compiler/syntax/SyntaxNode.hpp"

#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"
#include "script/compiler/syntax/SlotFrame.hpp"
#include "script/compiler/syntax/SyntaxType.hpp"
#include "script/types/BoundType.hpp"

namespace Mivra {

Vorn::String SyntaxNode::ToString() const { return GetDerivedType()->Name; }

SyntaxNode* SyntaxNode::Clone() const {
    // Copying and remapping are separate passes because a reference may lead to a node that is
    // copied later; only after the whole subtree is copied does the map hold every pair.
    CloneMap copies;
    SyntaxNode* copy = CopyTree(copies);
    copy->RemapTree(copies);
    return copy;
}

// The class is passed in rather than asked of the node, so each destructor handles the fields of
// its own class. Nulling a slot after its delete lets the base destructors run the same steps
// without deleting twice, since null fields are not reported.
void SyntaxNode::DestroyChildren(const SyntaxClass& slotsOf) {
    {
        SlotFrame<SyntaxNode> slots;
        slotsOf.AppendChildren(*this, slots.Slots());
        slotsOf.AppendNonTraversedChildren(*this, slots.Slots());
        for (uint32_t i = 0; i < slots.Size(); ++i) {
            SyntaxNode** slot = slots[i];
            delete *slot;
            *slot = nullptr;
        }
    }
    SlotFrame<SyntaxType> typeSlots;
    slotsOf.AppendSyntaxTypes(*this, typeSlots.Slots());
    for (uint32_t i = 0; i < typeSlots.Size(); ++i) {
        SyntaxType** slot = typeSlots[i];
        delete *slot;
        *slot = nullptr;
    }
}

void SyntaxNode::RemapReferences(const CloneMap&) {}

SyntaxNode* SyntaxNode::CopyTree(CloneMap& copies) const {
    SyntaxNode* copy = Copy();
    // Nodes alone are recorded, not syntax types, so a reference to a syntax type cannot be
    // remapped through this map.
    copies.Insert(this, copy);
    {
        SlotFrame<SyntaxNode> slots;
        // The slots are taken from the copy, whose fields still point at the original's children.
        // Each must be overwritten with a child's copy, or both trees would delete the same child.
        copy->PopulateChildren(slots.Slots());
        // With two visited children and one non-traversed child, this is 2 while the final size is
        // 3, so index 2 is copied but gets no parent.
        uint32_t traversedCount = slots.Size();
        copy->PopulateNonTraversedChildren(slots.Slots());
        for (uint32_t i = 0; i < slots.Size(); ++i) {
            SyntaxNode** slot = slots[i];
            SyntaxNode* child = (*slot)->CopyTree(copies);
            *slot = child;
            // Links as FixParentPointers would: the children that walkers visit point at the copy;
            // a non-traversed child is linked below but has no parent itself.
            if (i < traversedCount) child->Parent = copy;
        }
    }
    SlotFrame<SyntaxType> typeSlots;
    copy->PopulateSyntaxTypes(typeSlots.Slots());
    for (uint32_t i = 0; i < typeSlots.Size(); ++i) {
        SyntaxType** slot = typeSlots[i];
        *slot = (*slot)->Clone();
    }
    return copy;
}

void SyntaxNode::RemapTree(const CloneMap& copies) {
    RemapReferences(copies);
    SlotFrame<SyntaxNode> slots;
    PopulateChildren(slots.Slots());
    PopulateNonTraversedChildren(slots.Slots());
    // Runs on the copy, whose slots already hold copied children, so the originals' references
    // stay untouched.
    for (uint32_t i = 0; i < slots.Size(); ++i) (*slots[i])->RemapTree(copies);
}

namespace {

// Links the children of a node of the class to it, and theirs below them.
struct ParentLinking {
    template <typename Node>
    static void Run(Node& node) {
        auto link = [&node](SyntaxNode* child) {
            child->Parent = &node;
            RunForSyntaxClass<ParentLinking>(*child, child->GetSyntaxClass());
        };
        // The field list comes from the concrete class, which is why each child is dispatched on
        // its own class before its children are visited.
        VisitFieldChildren(node, link, typename Node::ChildFields{});
    }
};

// Clears the links of the children of a node of the class, and theirs below them.
struct ParentUnlinking {
    template <typename Node>
    static void Run(Node& node) {
        auto unlink = [](SyntaxNode* child) {
            child->Parent = nullptr;
            RunForSyntaxClass<ParentUnlinking>(*child, child->GetSyntaxClass());
        };
        VisitFieldChildren(node, unlink, typename Node::ChildFields{});
    }
};

}  // namespace

// By recursion: the parser bounds how deeply a tree nests.
void FixParentPointers(SyntaxNode* node, SyntaxNode* parent) {
    node->Parent = parent;
    RunForSyntaxClass<ParentLinking>(*node, node->GetSyntaxClass());
}

void ClearParentPointers(SyntaxNode* node) {
    node->Parent = nullptr;
    RunForSyntaxClass<ParentUnlinking>(*node, node->GetSyntaxClass());
}

Vorn::String OperatorText(TokenId id) { return id != TokenId::Invalid ? TokenSpellings::Get(id) : Vorn::String(); }

}  // namespace Mivra
