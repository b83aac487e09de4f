#pragma once

#include <cstdint>

#include "script/compiler/syntax/SyntaxNode.hpp"

namespace Mivra {

class ExpressionNode;
class IfNode;

// The base of everything that can stand in a statement list.
class StatementNode : public SyntaxNode {};

// "return", with or without a value; "debug return" marks a return that ends a function early
// while it is being debugged.
class ReturnNode : public StatementNode {
public:
    ~ReturnNode() override { DestroyChildren<ReturnNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    Child<ExpressionNode> ReturnValue;
    bool IsDebugReturn = false;

    using ChildFields = SlotFields<&ReturnNode::ReturnValue>;

protected:
    SyntaxNode* Copy() const override;
};

// "delete" of an object.
class DeleteNode : public StatementNode {
public:
    ~DeleteNode() override { DestroyChildren<DeleteNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    Child<ExpressionNode> DeletedObject;

    using ChildFields = SlotFields<&DeleteNode::DeletedObject>;

protected:
    SyntaxNode* Copy() const override;
};

// "throw" of an exception.
class ThrowNode : public StatementNode {
public:
    ~ThrowNode() override { DestroyChildren<ThrowNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    Child<ExpressionNode> Exception;

    using ChildFields = SlotFields<&ThrowNode::Exception>;

protected:
    SyntaxNode* Copy() const override;
};

// "break", leaving one or more loops. The code generator records its jump here and patches it
// once the loop's end is known.
class BreakNode : public StatementNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // How many loops to leave.
    int32_t ScopeCount = 1;
    // The code offset of the jump; -1 until generated.
    int32_t JumpOffset = -1;

protected:
    SyntaxNode* Copy() const override;
};

// "continue"; its jump is recorded and patched like that of a break.
class ContinueNode : public StatementNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    int32_t JumpOffset = -1;

protected:
    SyntaxNode* Copy() const override;
};

// "debug break": a breakpoint for a native debugger.
class DebugBreakNode : public StatementNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

protected:
    SyntaxNode* Copy() const override;
};

// An "if" statement: its "if" part and the "else if" and "else" parts that follow it.
class IfRootNode : public StatementNode {
public:
    ~IfRootNode() override { DestroyChildren<IfRootNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    NodeList<IfNode> IfParts;

    using ChildFields = SlotFields<&IfRootNode::IfParts>;

protected:
    SyntaxNode* Copy() const override;
};

}  // namespace Mivra
