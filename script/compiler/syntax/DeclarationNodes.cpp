#include "script/compiler/syntax/DeclarationNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/compiler/syntax/TreeTeardown.hpp"

namespace Mivra {

// The arena is freed right after, so the tree is taken apart without giving memory back to it.
RootNode::~RootNode() {
    Arena.StopReuse();
    DestroyChildrenBeforeArena(*this, Arena);
}

void RootNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { AppendSlots(slots, Classes, Enums); }

void RootNode::RemapReferences(const CloneMap& copies) { Remap(TypesInOrder, copies); }

void AttributeNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { TypeInstantiation.AppendTo(slots); }

Vorn::String ClassNode::ToString() const { return Vorn::String::Concatenate(Vorn::StringRange("Class "), Name.All()); }

void ClassNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    AppendSlots(slots, Attributes, SendsEvents, Variables, Constructors, Destructor, Functions);
}

void ClassNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { Inheritance.AppendTo(slots); }

void ClassNode::RemapReferences(const CloneMap& copies) { Remap(AllMembers, copies); }

Vorn::String EnumNode::ToString() const { return Name; }

void EnumNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { AppendSlots(slots, Values, Attributes); }

void EnumNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { Inheritance.AppendTo(slots); }

Vorn::String EnumValueNode::ToString() const { return Vorn::String::Format("%s = %d", Name.Data(), IntegerValue); }

void SendsEventNode::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { EventType.AppendTo(slots); }

}  // namespace Mivra
