#include "script/compiler/syntax/SyntaxNode.hpp"

#include "script/compiler/Token.hpp"
#include "script/compiler/syntax/SyntaxType.hpp"
#include "script/types/BoundType.hpp"

namespace Mivra {

Vorn::String SyntaxNode::ToString() const { return GetDerivedType()->Name; }

SyntaxNode* SyntaxNode::Clone() const {
    CloneMap copies;
    SyntaxNode* copy = CopyTree(copies);
    copy->RemapTree(copies);
    return copy;
}

void SyntaxNode::PopulateChildren(Vorn::Array<SyntaxNode**>&) {}

void SyntaxNode::PopulateNonTraversedChildren(Vorn::Array<SyntaxNode**>&) {}

void SyntaxNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>&) {}

void SyntaxNode::DestroyChildren() {
    Vorn::Array<SyntaxNode**> slots;
    PopulateChildren(slots);
    PopulateNonTraversedChildren(slots);
    for (SyntaxNode** slot : slots) {
        delete *slot;
        *slot = nullptr;
    }
    Vorn::Array<SyntaxType**> typeSlots;
    PopulateSyntaxTypes(typeSlots);
    for (SyntaxType** slot : typeSlots) {
        delete *slot;
        *slot = nullptr;
    }
}

void SyntaxNode::RemapReferences(const CloneMap&) {}

SyntaxNode* SyntaxNode::CopyTree(CloneMap& copies) const {
    SyntaxNode* copy = Copy();
    copies.Insert(this, copy);
    Vorn::Array<SyntaxNode**> slots;
    copy->PopulateChildren(slots);
    uint32_t traversedCount = slots.Size();
    copy->PopulateNonTraversedChildren(slots);
    for (uint32_t i = 0; i < slots.Size(); ++i) {
        SyntaxNode** slot = *slots[i];
        *slot = (*slot)->CopyTree(copies);
        // Links as FixParentPointers would: the children that walkers visit point at the copy;
        // a non-traversed child is linked below but has no parent itself.
        if (i < traversedCount) (*slot)->Parent = copy;
    }
    Vorn::Array<SyntaxType**> typeSlots;
    copy->PopulateSyntaxTypes(typeSlots);
    for (SyntaxType** slot : typeSlots) *slot = (*slot)->Clone();
    return copy;
}

void SyntaxNode::RemapTree(const CloneMap& copies) {
    RemapReferences(copies);
    Vorn::Array<SyntaxNode**> slots;
    PopulateChildren(slots);
    PopulateNonTraversedChildren(slots);
    for (SyntaxNode** slot : slots) (*slot)->RemapTree(copies);
}

void FixParentPointers(SyntaxNode* node, SyntaxNode* parent) {
    Vorn::Array<SyntaxNode**> slots;
    node->PopulateChildren(slots);
    for (SyntaxNode** slot : slots) FixParentPointers(*slot, node);
    node->Parent = parent;
}

Vorn::String TokenText(const Token* token) { return token != nullptr ? token->Text : Vorn::String(); }

}  // namespace Mivra
