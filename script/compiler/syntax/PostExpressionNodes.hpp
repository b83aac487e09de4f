#pragma once

#include <cstdint>

#include "script/compiler/syntax/ExpressionNodes.hpp"

namespace Mivra {

class Field;

// An expression written after another one: a call, an indexer, a member access or an
// initializer list.
class PostExpressionNode : public ExpressionNode {
public:
    ~PostExpressionNode() override { DestroyChildren<PostExpressionNode>(); }

    // The expression before the call, index or member access.
    Child<ExpressionNode> LeftOperand;

    using ChildFields = SlotFields<&PostExpressionNode::LeftOperand>;
};

// A call: the callee is the left operand. Its arguments are either all named or all positional.
class FunctionCallNode : public PostExpressionNode {
public:
    ~FunctionCallNode() override { DestroyChildren<FunctionCallNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // "(...)".
    Vorn::String ToString() const override;

    // The names of named arguments, in written order.
    Vorn::Array<Vorn::String> ArgumentNames;
    NodeList<ExpressionNode> Arguments;
    // The arguments are written as name, ":", value.
    bool IsNamed = false;

    using ChildFields = JoinSlotFields<PostExpressionNode::ChildFields, SlotFields<&FunctionCallNode::Arguments>>;
    using HeldFields = SlotFields<&FunctionCallNode::ArgumentNames>;

protected:
    SyntaxNode* Copy() const override;
};

// Indices in brackets after an expression.
class IndexerCallNode : public PostExpressionNode {
public:
    ~IndexerCallNode() override { DestroyChildren<IndexerCallNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // "[...]".
    Vorn::String ToString() const override;

    NodeList<ExpressionNode> Arguments;

    using ChildFields = JoinSlotFields<PostExpressionNode::ChildFields, SlotFields<&IndexerCallNode::Arguments>>;

protected:
    SyntaxNode* Copy() const override;
};

// "." or "~>" and a member name after an object. The type checker resolves the member.
class MemberAccessNode : public PostExpressionNode {
public:
    // What the name resolved to.
    static constexpr int32_t Unresolved = 0;
    static constexpr int32_t FieldMember = 1;
    static constexpr int32_t GetterSetterMember = 2;
    static constexpr int32_t FunctionMembers = 3;
    // A member looked up at run time on a value of "any".
    static constexpr int32_t DynamicMember = 4;

    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // The operator's text and the name.
    Vorn::String ToString() const override;

    Vorn::String Name;
    // Access or NonVirtualAccess; Invalid in a node made without one.
    TokenId Operator = TokenId::Invalid;
    int32_t MemberType = Unresolved;
    // The field of a FieldMember or the property of a GetterSetterMember; null for the others.
    Property* AccessedProperty = nullptr;
    // The overloads of the name.
    const Vorn::Array<Function*>* OverloadedFunctions = nullptr;
    // The overload chosen, once it is known.
    Function* AccessedFunction = nullptr;

    // The field of a FieldMember; null for the others.
    Field* AccessedField() const;

    using HeldFields = SlotFields<&MemberAccessNode::Name>;

protected:
    SyntaxNode* Copy() const override;
};

// A static member named through a type, such as a type name, "." and a member name. It has no
// left operand.
class TypeMemberAccessNode : public MemberAccessNode {
public:
    ~TypeMemberAccessNode() override { DestroyChildren<TypeMemberAccessNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // The type's text, the operator's text and the name.
    Vorn::String ToString() const override;

    // The type before ".".
    Child<SyntaxType> ReferencedSyntaxType;
    Type* ReferencedType = GetCoreTypes().ErrorType;

    using SyntaxTypeFields = SlotFields<&TypeMemberAccessNode::ReferencedSyntaxType>;

protected:
    SyntaxNode* Copy() const override;
};

class CreationAddInitializerNode;
class CreationMemberInitializerNode;

// An initializer list in brackets after a creation, which is its left operand. The parser
// rewrites its elements into member assignments and "Add" calls on an UnnamedOperandNode that
// stands for the new object.
class CreationInitializerNode : public PostExpressionNode {
public:
    ~CreationInitializerNode() override { DestroyChildren<CreationInitializerNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    NodeList<CreationAddInitializerNode> AddInitializers;
    NodeList<CreationMemberInitializerNode> MemberInitializers;
    // The assignments and "Add" calls built from the two lists.
    NodeList<ExpressionNode> InitializerStatements;

    using ChildFields = JoinSlotFields<PostExpressionNode::ChildFields,
                                       SlotFields<&CreationInitializerNode::AddInitializers,
                                                  &CreationInitializerNode::MemberInitializers,
                                                  &CreationInitializerNode::InitializerStatements>>;

protected:
    SyntaxNode* Copy() const override;
};

// "Name = value" in an initializer list.
class CreationMemberInitializerNode : public SyntaxNode {
public:
    ~CreationMemberInitializerNode() override { DestroyChildren<CreationMemberInitializerNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The member's name.
    TokenCopy MemberName;
    Child<ExpressionNode> Value;

    using ChildFields = SlotFields<&CreationMemberInitializerNode::Value>;
    using HeldFields = SlotFields<&CreationMemberInitializerNode::MemberName>;

protected:
    SyntaxNode* Copy() const override;
};

// The values of one "Add" call in an initializer list: a single value or a bracketed group.
class CreationAddInitializerNode : public SyntaxNode {
public:
    ~CreationAddInitializerNode() override { DestroyChildren<CreationAddInitializerNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    NodeList<ExpressionNode> Arguments;

    using ChildFields = SlotFields<&CreationAddInitializerNode::Arguments>;

protected:
    SyntaxNode* Copy() const override;
};

}  // namespace Mivra
