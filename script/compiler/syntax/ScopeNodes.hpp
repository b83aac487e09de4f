#pragma once

#include <cstdint>

#include "script/compiler/syntax/StatementNodes.hpp"
#include "support/Array.hpp"

namespace Mivra {

class LocalVariableNode;
struct Variable;

// A statement list with a scope of its own: a function body, a part of an "if", a loop,
// "scope" or "timeout".
class ScopeNode : public StatementNode {
public:
    ~ScopeNode() override { DestroyChildren<ScopeNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    NodeList<StatementNode> Statements;
    // Every path through the statements ends in "return" or "throw".
    bool AllPathsReturn = false;
    // A "debug return" took part.
    bool HasDebugReturn = false;

    using ChildFields = SlotFields<&ScopeNode::Statements>;

protected:
    SyntaxNode* Copy() const override;
};

// "timeout": the statements must finish within the given seconds.
class TimeoutNode : public ScopeNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // At least 1.
    int32_t Seconds = 1;

protected:
    SyntaxNode* Copy() const override;
};

// One part of an "if": the "if" part, an "else if" part, or a final "else" without a condition.
class IfNode : public ScopeNode {
public:
    ~IfNode() override { DestroyChildren<IfNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The "if" part rather than an "else" part.
    bool IsFirstPart = false;
    // Null for a final "else".
    Child<ExpressionNode> Condition;

    using ChildFields = JoinSlotFields<ScopeNode::ChildFields, SlotFields<&IfNode::Condition>>;

protected:
    SyntaxNode* Copy() const override;
};

// A loop that "break" and "continue" refer to. The type checker lists the breaks and
// continues that concern it; the code generator patches their jumps.
class LoopScopeNode : public ScopeNode {
public:
    Vorn::Array<BreakNode*> Breaks;
    Vorn::Array<ContinueNode*> Continues;

    using HeldFields = SlotFields<&LoopScopeNode::Breaks, &LoopScopeNode::Continues>;

protected:
    // Only the loops derived from it are created.
    SyntaxNode* Copy() const override = 0;
    void RemapReferences(const CloneMap& copies) override;
};

// A loop with a condition.
class ConditionalLoopNode : public LoopScopeNode {
public:
    ~ConditionalLoopNode() override { DestroyChildren<ConditionalLoopNode>(); }

    Child<ExpressionNode> Condition;

    using ChildFields = JoinSlotFields<LoopScopeNode::ChildFields, SlotFields<&ConditionalLoopNode::Condition>>;
};

// "while".
class WhileNode : public ConditionalLoopNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

protected:
    SyntaxNode* Copy() const override;
};

// "do" ... "while".
class DoWhileNode : public ConditionalLoopNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

protected:
    SyntaxNode* Copy() const override;
};

// "for", and the loop that "foreach" is rewritten into.
class ForNode : public ConditionalLoopNode {
public:
    ~ForNode() override { DestroyChildren<ForNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The variable declared in the first part of a "for", or null.
    Child<LocalVariableNode> ValueVariable;
    // The hidden range variable of a "foreach", or null.
    Child<LocalVariableNode> RangeVariable;
    // The first part when it is not a variable.
    Child<ExpressionNode> Initialization;
    // The third part.
    Child<ExpressionNode> Iterator;

    // The statements, the condition, the variable, the range variable, the initialization and
    // the iterator.
    using ChildFields = JoinSlotFields<ConditionalLoopNode::ChildFields,
                                       SlotFields<&ForNode::ValueVariable, &ForNode::RangeVariable,
                                                  &ForNode::Initialization, &ForNode::Iterator>>;

protected:
    SyntaxNode* Copy() const override;
};

// "foreach", rewritten into a for-loop over a range variable. It keeps the loop variable and
// the range as they were written, which walkers do not visit.
class ForEachNode : public ForNode {
public:
    ~ForEachNode() override { DestroyChildren<ForEachNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    Child<LocalVariableNode> NonTraversedVariable;
    Child<ExpressionNode> NonTraversedRange;

    using NonTraversedFields = SlotFields<&ForEachNode::NonTraversedVariable, &ForEachNode::NonTraversedRange>;

protected:
    SyntaxNode* Copy() const override;
};

// "loop": repeats until a break.
class LoopNode : public LoopScopeNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

protected:
    SyntaxNode* Copy() const override;
};

}  // namespace Mivra
