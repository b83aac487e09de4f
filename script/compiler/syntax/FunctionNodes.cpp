/*
 * Gives functions their text form and constructors their reference remapping.
 */
#include "script/compiler/syntax/FunctionNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

Vorn::String FunctionNode::ToString() const {
    return Vorn::String::Concatenate(Vorn::StringRange("Function "), Name.All());
}

// Both initializers sit in the body's statements, so without this a clone's pointers would stay on
// the original's.
void ConstructorNode::RemapReferences(const CloneMap& copies) {
    Remap(BaseInitializer, copies);
    Remap(ThisInitializer, copies);
}

}  // namespace Mivra
