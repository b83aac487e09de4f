#include "script/compiler/syntax/ScopeNodes.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

void ScopeNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) { Statements.AppendTo(slots); }

void IfNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    ScopeNode::PopulateChildren(slots);
    Condition.AppendTo(slots);
}

void LoopScopeNode::RemapReferences(const CloneMap& copies) {
    Remap(Breaks, copies);
    Remap(Continues, copies);
}

void ConditionalLoopNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    LoopScopeNode::PopulateChildren(slots);
    Condition.AppendTo(slots);
}

void ForNode::PopulateChildren(Vorn::Array<SyntaxNode**>& slots) {
    ConditionalLoopNode::PopulateChildren(slots);
    AppendSlots(slots, ValueVariable, RangeVariable, Initialization, Iterator);
}

void ForEachNode::PopulateNonTraversedChildren(Vorn::Array<SyntaxNode**>& slots) {
    AppendSlots(slots, NonTraversedVariable, NonTraversedRange);
}

}  // namespace Mivra
