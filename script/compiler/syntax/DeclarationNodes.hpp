#pragma once

#include <cstdint>
#include <vector>

#include "script/compiler/syntax/SyntaxNode.hpp"
#include "support/Array.hpp"

namespace Mivra {

class BoundType;
class ClassNode;
class ConstructorNode;
class DestructorNode;
class EnumNode;
class EnumValueNode;
class Function;
class FunctionCallNode;
class FunctionNode;
class MemberVariableNode;
class Property;
class SendsEventNode;

// The root of a syntax tree: the classes and enums of a whole project.
class RootNode : public SyntaxNode {
public:
    ~RootNode() override;
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // What the parser makes for the tree comes from here; declared first, so that it is freed
    // after everything else the root holds.
    NodeArena Arena;
    // The sources of the code entries that the tree was read from, which the locations of its
    // nodes borrow, and with them every source named from them.
    std::vector<TokenSource> Sources;
    NodeList<ClassNode> Classes;
    NodeList<EnumNode> Enums;
    // Every class and enum in source order; references into the two lists.
    NodeList<SyntaxNode> TypesInOrder;
    // Set by the parser when every class and enum lies, with everything below it, within the
    // lines of its own location and in the code entry of its first token, so that comments
    // are looked for only in the types whose lines hold some.
    bool TypesWithinTheirLines = false;

    using ChildFields = SlotFields<&RootNode::Classes, &RootNode::Enums>;

protected:
    SyntaxNode* Copy() const override;
    void RemapReferences(const CloneMap& copies) override;
};

// "[Name]" or "[Name(arguments)]" before a declaration.
class AttributeNode : public SyntaxNode {
public:
    ~AttributeNode() override { DestroyChildren<AttributeNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    // The attribute's name.
    Vorn::String TypeName;
    // The argument call, or null.
    Child<FunctionCallNode> TypeInstantiation;

    using ChildFields = SlotFields<&AttributeNode::TypeInstantiation>;
    using HeldFields = SlotFields<&AttributeNode::TypeName>;

protected:
    SyntaxNode* Copy() const override;
};

// "class" or "struct" with its members.
class ClassNode : public SyntaxNode {
public:
    ~ClassNode() override { DestroyChildren<ClassNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // "Class " and the name.
    Vorn::String ToString() const override;

    Vorn::String Name;
    // 1 for "class" (a reference type), 0 for "struct" (a value type).
    uint32_t CopyMode = 1;
    // Some type written in the class, from its base types to its last member, has template
    // arguments; a class without one names no template instance outside its attributes. Next to
    // the copy mode, where it takes no room of its own.
    bool TypesHaveTemplateArguments = false;
    // The type that the type checker makes.
    BoundType* Type = nullptr;
    // The written base types.
    NodeList<SyntaxType> Inheritance;
    // The template parameter names.
    Vorn::Array<Vorn::String> TemplateArguments;
    NodeList<MemberVariableNode> Variables;
    NodeList<FunctionNode> Functions;
    NodeList<ConstructorNode> Constructors;
    NodeList<SendsEventNode> SendsEvents;
    Child<DestructorNode> Destructor;
    // Every member in source order; references into the lists above.
    NodeList<SyntaxNode> AllMembers;
    // The pre-constructor that the type checker makes.
    Function* PreConstructor = nullptr;
    NodeList<AttributeNode> Attributes;

    // The attributes, events sent, member variables, constructors, destructor and functions.
    using ChildFields = SlotFields<&ClassNode::Attributes, &ClassNode::SendsEvents, &ClassNode::Variables,
                                   &ClassNode::Constructors, &ClassNode::Destructor, &ClassNode::Functions>;
    using SyntaxTypeFields = SlotFields<&ClassNode::Inheritance>;
    using HeldFields = SlotFields<&ClassNode::Name, &ClassNode::TemplateArguments, &ClassNode::AllMembers>;

protected:
    SyntaxNode* Copy() const override;
    void RemapReferences(const CloneMap& copies) override;
};

// "enum" or "flags" with its values.
class EnumNode : public SyntaxNode {
public:
    ~EnumNode() override { DestroyChildren<EnumNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // The name.
    Vorn::String ToString() const override;

    Vorn::String Name;
    // Written "flags" rather than "enum".
    bool IsFlags = false;
    // The type that the type checker makes.
    BoundType* Type = nullptr;
    // The written base type, or null.
    Child<SyntaxType> Inheritance;
    NodeList<EnumValueNode> Values;
    NodeList<AttributeNode> Attributes;

    using ChildFields = SlotFields<&EnumNode::Values, &EnumNode::Attributes>;
    using SyntaxTypeFields = SlotFields<&EnumNode::Inheritance>;
    using HeldFields = SlotFields<&EnumNode::Name>;

protected:
    SyntaxNode* Copy() const override;
};

// One value of an enum.
class EnumValueNode : public SyntaxNode {
public:
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;
    // "Name = value".
    Vorn::String ToString() const override;

    Vorn::String Name;
    // The text of the integer literal written after "=", or empty.
    Vorn::String Value;
    // Set by the type checker.
    int32_t IntegerValue = 0;
    // The static property made for the value.
    Property* IntegerProperty = nullptr;

    using HeldFields = SlotFields<&EnumValueNode::Name, &EnumValueNode::Value>;

protected:
    SyntaxNode* Copy() const override;
};

// "sends": an event that the class sends, with its event type.
class SendsEventNode : public SyntaxNode {
public:
    ~SendsEventNode() override { DestroyChildren<SendsEventNode>(); }
    BoundType* GetDerivedType() const override;
    const SyntaxClass& GetSyntaxClass() const override;

    Child<SyntaxType> EventType;
    // The event's name.
    Vorn::String Name;
    // The static property on the Events type that names the event.
    Property* EventProperty = nullptr;

    using SyntaxTypeFields = SlotFields<&SendsEventNode::EventType>;
    using HeldFields = SlotFields<&SendsEventNode::Name>;

protected:
    SyntaxNode* Copy() const override;
};

// A class that is registered in the Syntax library for its size only; no node of it is ever
// made.
class TypeDefineNode : public SyntaxNode {};

}  // namespace Mivra
