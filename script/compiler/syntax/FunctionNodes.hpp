#pragma once

#include <cstdint>

#include "script/compiler/syntax/ScopeNodes.hpp"
#include "script/compiler/syntax/VariableNodes.hpp"

namespace Mivra {

class DelegateType;
class Function;
class InitializerNode;

// What functions, constructors and destructors share: a body, parameters and attributes.
class GenericFunctionNode : public ScopeNode {
public:
    ~GenericFunctionNode() override { DestroyChildren<GenericFunctionNode>(); }

    // Some type written in the statements has template arguments; statements without one name
    // no template instance. First, where it takes no room of its own after the scope's flags.
    bool StatementsHaveTemplateArguments = false;
    // The signature, made by the type checker.
    DelegateType* Type = nullptr;
    // The function made by the type checker.
    Function* DefinedFunction = nullptr;
    NodeList<ParameterNode> Parameters;
    NodeList<AttributeNode> Attributes;

    // The statements, the parameters, the attributes.
    using ChildFields = JoinSlotFields<ScopeNode::ChildFields,
                                       SlotFields<&GenericFunctionNode::Parameters, &GenericFunctionNode::Attributes>>;

protected:
    // Only the classes derived from it are created.
    SyntaxNode* Copy() const override = 0;
};

// "function", and the accessors of a property.
class FunctionNode : public GenericFunctionNode {
public:
    ~FunctionNode() override { DestroyChildren<FunctionNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // "Function " and the name.
    Vorn::String ToString() const override;

    Vorn::String Name;
    // Null for a function that returns nothing.
    Child<SyntaxType> ReturnType;
    bool IsStatic = false;
    int32_t VirtualMode = VirtualModes::None;

    using SyntaxTypeFields = SlotFields<&FunctionNode::ReturnType>;
    using HeldFields = SlotFields<&FunctionNode::Name>;

protected:
    SyntaxNode* Copy() const override;
};

// "constructor". Its base and "this" initializers are the callees of call statements at the
// start of its body.
class ConstructorNode : public GenericFunctionNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    InitializerNode* BaseInitializer = nullptr;
    InitializerNode* ThisInitializer = nullptr;

protected:
    SyntaxNode* Copy() const override;
    void RemapReferences(const CloneMap& copies) override;
};

// "destructor".
class DestructorNode : public GenericFunctionNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

protected:
    SyntaxNode* Copy() const override;
};

}  // namespace Mivra
