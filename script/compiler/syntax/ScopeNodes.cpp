/*
 * Passes a loop's break and continue lists, plain pointers rather than child slots, through the
 * clone map.
 */
#include "script/compiler/syntax/ScopeNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

void LoopScopeNode::RemapReferences(const CloneMap& copies) {
    Remap(Breaks, copies);
    Remap(Continues, copies);
}

}  // namespace Mivra
