#pragma once

#include <cstdint>

#include "script/compiler/operators/OperatorInfo.hpp"
#include "script/compiler/Token.hpp"
#include "script/compiler/syntax/StatementNodes.hpp"
#include "script/types/CoreTypes.hpp"
#include "script/vm/Instruction.hpp"

namespace Mivra {

class Function;
class Property;
class SyntaxType;
class Type;
struct Variable;

// The base of every expression. The type checker and the code generator annotate it.
class ExpressionNode : public StatementNode {
public:
    // Bits of Io and IoUsage.
    static constexpr int32_t Read = 1;
    static constexpr int32_t Write = 2;
    // Every access mode: the value of Io and IoUsage until the type checker sets them.
    static constexpr int32_t AllModes = -1;

    // The static type.
    Type* ResultType = GetCoreTypes().ErrorType;
    // Where the value lives: the type checker presets the kind for members and locals, the
    // code generator fills it in.
    Operand AccessOperand;
    // The access modes the expression allows. The modes are bits of a byte, as expressions are
    // many.
    int8_t Io = AllModes;
    // The access modes in which the parent uses the expression; 0 when the value is unused.
    int8_t IoUsage = AllModes;
    // Set by the parser for an expression that stands as a statement.
    bool IsUsedAsStatement = false;
};

// A binary operator such as "+" or "=", and what the operator table's row for its operand types
// compiles to.
class BinaryOperatorNode : public ExpressionNode {
public:
    ~BinaryOperatorNode() override { DestroyChildren<BinaryOperatorNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // The operator's text.
    Vorn::String ToString() const override;

    Child<ExpressionNode> LeftOperand;
    Child<ExpressionNode> RightOperand;
    OperatorCode Code;
    TokenId Operator = TokenId::Invalid;

    using ChildFields = SlotFields<&BinaryOperatorNode::LeftOperand, &BinaryOperatorNode::RightOperand>;

protected:
    SyntaxNode* Copy() const override;
};

// A prefix operator such as "-" or "++", and what the operator table's row for its operand type
// compiles to.
class UnaryOperatorNode : public ExpressionNode {
public:
    ~UnaryOperatorNode() override { DestroyChildren<UnaryOperatorNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // The operator's text.
    Vorn::String ToString() const override;

    Child<ExpressionNode> Operand;
    OperatorCode Code;
    TokenId Operator = TokenId::Invalid;

    using ChildFields = SlotFields<&UnaryOperatorNode::Operand>;

protected:
    SyntaxNode* Copy() const override;
};

// "@" before a property access: a delegate of the property's getter and setter.
class PropertyDelegateOperatorNode : public UnaryOperatorNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The property that the operand names.
    Property* AccessedProperty = nullptr;

protected:
    SyntaxNode* Copy() const override;
};

// A conversion: written with "as" and a type, or inserted by the type checker as an implicit
// cast, which has no written type.
class TypeCastNode : public ExpressionNode {
public:
    ~TypeCastNode() override { DestroyChildren<TypeCastNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // "Cast to " and the written type, or "Implicit cast".
    Vorn::String ToString() const override;

    CastCode Code;
    Child<ExpressionNode> Operand;
    // The type written after "as"; null for an implicit cast.
    Child<SyntaxType> Type;

    using ChildFields = SlotFields<&TypeCastNode::Operand>;
    using SyntaxTypeFields = SlotFields<&TypeCastNode::Type>;

protected:
    SyntaxNode* Copy() const override;
};

// "typeid" of a written type or of an expression.
class TypeIdNode : public ExpressionNode {
public:
    ~TypeIdNode() override { DestroyChildren<TypeIdNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    Child<SyntaxType> CompileTimeSyntaxType;
    Child<ExpressionNode> Value;
    // The written type, resolved.
    Mivra::Type* CompileTimeType = GetCoreTypes().ErrorType;

    using ChildFields = SlotFields<&TypeIdNode::Value>;
    using SyntaxTypeFields = SlotFields<&TypeIdNode::CompileTimeSyntaxType>;

protected:
    SyntaxNode* Copy() const override;
};

// The creation of an object: the type and how it is created. The call that passes the
// constructor's arguments holds it as its callee.
class CreationCallNode : public ExpressionNode {
public:
    // Creation modes. The type checker turns NoKeyword into New or Local.
    static constexpr int32_t NoKeyword = 1;
    static constexpr int32_t New = 2;
    static constexpr int32_t Local = 3;

    ~CreationCallNode() override { DestroyChildren<CreationCallNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    int32_t Mode = NoKeyword;
    // The frame offset of the slot that holds the new object's handle; set by the code generator.
    int32_t HandleSlot = 0;
    Child<SyntaxType> CreatedSyntaxType;
    Type* CreatedType = GetCoreTypes().ErrorType;
    // The constructor that the call chose, or null.
    Function* ChosenConstructor = nullptr;

    using SyntaxTypeFields = SlotFields<&CreationCallNode::CreatedSyntaxType>;

protected:
    SyntaxNode* Copy() const override;
};

// "base" or "this" after a constructor's parameters: the callee of the initializer call.
class InitializerNode : public ExpressionNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The id of its keyword: Base for "base", LowerIdentifier for the name "this".
    TokenId InitializerType = TokenId::Invalid;
    // The base or sibling constructor that the call chose, or null.
    Function* ChosenConstructor = nullptr;

protected:
    SyntaxNode* Copy() const override;
};

// Stands for the object of a creation inside the statements built from its initializer list.
class UnnamedOperandNode : public ExpressionNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The node whose value it stands for: the creation call.
    ExpressionNode* Target = nullptr;

protected:
    SyntaxNode* Copy() const override;
    void RemapReferences(const CloneMap& copies) override;
};

// An interpolated string: string pieces and the expressions between them, alternating.
class StringInterpolantNode : public ExpressionNode {
public:
    ~StringInterpolantNode() override { DestroyChildren<StringInterpolantNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    NodeList<ExpressionNode> Elements;

    using ChildFields = SlotFields<&StringInterpolantNode::Elements>;

protected:
    SyntaxNode* Copy() const override;
};

// A literal, "null", "true" or "false".
class ValueNode : public ExpressionNode {
public:
    ValueNode() = default;
    explicit ValueNode(const TokenCopy& value) : Value(value) {}
    // Copies the token's kind and text straight into the node, as the parser makes one per value.
    explicit ValueNode(const Token& token) : Value(token) {}

    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // The token's text.
    Vorn::String ToString() const override;

    // The literal's or name's kind and text.
    TokenCopy Value;

    using HeldFields = SlotFields<&ValueNode::Value>;

protected:
    SyntaxNode* Copy() const override;
};

// A name that the type checker resolves to a local variable or parameter.
class LocalVariableReferenceNode : public ValueNode {
public:
    using ValueNode::ValueNode;

    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // "[Local Variable]" and the name.
    Vorn::String ToString() const override;

    Variable* AccessedVariable = nullptr;

protected:
    SyntaxNode* Copy() const override;
};

}  // namespace Mivra
