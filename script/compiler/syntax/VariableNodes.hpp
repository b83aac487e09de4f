#pragma once

#include <cstdint>

#include "script/compiler/syntax/StatementNodes.hpp"
#include "script/types/CoreTypes.hpp"

namespace Mivra {

class AttributeNode;
class BoundType;
class Field;
class FunctionNode;
class Property;
class Type;
struct Variable;

// How a member function or property takes part in virtual dispatch.
struct VirtualModes {
    static constexpr int32_t None = 0;
    static constexpr int32_t Virtual = 1;
    static constexpr int32_t Override = 2;
};

// A declared variable: a local, a parameter or a member.
class VariableNode : public StatementNode {
public:
    ~VariableNode() override { DestroyChildren<VariableNode>(); }
    // The name.
    Vorn::String ToString() const override;

    Vorn::String Name;
    Child<ExpressionNode> InitialValue;
    bool IsStatic = false;
    // The written type, or null when it is to be inferred.
    Child<SyntaxType> ResultSyntaxType;

    using ChildFields = SlotFields<&VariableNode::InitialValue>;
    using SyntaxTypeFields = SlotFields<&VariableNode::ResultSyntaxType>;
    using HeldFields = SlotFields<&VariableNode::Name>;
};

// "var" inside a body.
class LocalVariableNode : public VariableNode {
public:
    ~LocalVariableNode() override { DestroyChildren<LocalVariableNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The variable that the type checker defines for it.
    Variable* CreatedVariable = nullptr;
    // The attributes written before the declaration. The node owns them, but walkers do not
    // visit them.
    NodeList<AttributeNode> Attributes;

    // The attributes, which walkers do not visit.
    using NonTraversedFields = SlotFields<&LocalVariableNode::Attributes>;

protected:
    SyntaxNode* Copy() const override;
};

// A parameter of a function, constructor, destructor or setter.
class ParameterNode : public LocalVariableNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The position among the parameters, from 0.
    int32_t ParameterIndex = 0;

protected:
    SyntaxNode* Copy() const override;
};

// "var" in a class: a field, or a property with "get" and "set" accessors.
class MemberVariableNode : public VariableNode {
public:
    ~MemberVariableNode() override { DestroyChildren<MemberVariableNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The field of a plain member, or the property of one with accessors, that the type
    // checker makes.
    Field* CreatedField = nullptr;
    Property* CreatedProperty = nullptr;
    // The class's type.
    BoundType* Owner = nullptr;
    // The resolved type.
    Type* PropertyType = GetCoreTypes().ErrorType;
    Child<FunctionNode> Get;
    Child<FunctionNode> Set;
    NodeList<AttributeNode> Attributes;
    // Written with a "get"/"set" block.
    bool IsGetterSetter = false;
    int32_t VirtualMode = VirtualModes::None;

    using ChildFields = JoinSlotFields<VariableNode::ChildFields, SlotFields<&MemberVariableNode::Attributes,
                                                                             &MemberVariableNode::Get,
                                                                             &MemberVariableNode::Set>>;

protected:
    SyntaxNode* Copy() const override;
};

}  // namespace Mivra
