#include "script/compiler/syntax/DeclarationNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/compiler/syntax/TreeTeardown.hpp"

namespace Mivra {

// The arena is freed right after, so the tree is taken apart without giving memory back to it.
RootNode::~RootNode() {
    Arena.StopReuse();
    DestroyChildrenBeforeArena(*this, Arena);
}

void RootNode::RemapReferences(const CloneMap& copies) { Remap(TypesInOrder, copies); }

Vorn::String ClassNode::ToString() const { return Vorn::String::Concatenate(Vorn::StringRange("Class "), Name.All()); }

void ClassNode::RemapReferences(const CloneMap& copies) { Remap(AllMembers, copies); }

Vorn::String EnumNode::ToString() const { return Name; }

Vorn::String EnumValueNode::ToString() const { return Vorn::String::Format("%s = %d", Name.Data(), IntegerValue); }

}  // namespace Mivra
