#pragma once

#include <cstddef>

#include "script/compiler/syntax/NodeArena.hpp"
#include "script/compiler/syntax/NodeList.hpp"
#include "support/Array.hpp"
#include "support/IMivraObject.hpp"
#include "support/String.hpp"

namespace Mivra {

// A type reference as it is written in the source, before the type checker resolves it. A
// syntax type owns exactly the syntax types that PopulateSyntaxTypes reports.
class SyntaxType : public IMivraObject {
public:
    SyntaxType() = default;
    SyntaxType(const SyntaxType&) = default;
    SyntaxType& operator=(const SyntaxType&) = delete;

    // From the arena of the tree being parsed, or else counted on the heap "Global", like the
    // nodes that hold them.
    static void* operator new(size_t size) { return AllocateNodeMemory(size, NodeMemoryKind::Type); }
    static void operator delete(void* pointer, size_t size) { FreeNodeMemory(pointer, size); }

    // The type as it would be written.
    virtual Vorn::String ToString() const = 0;
    // A deep copy.
    SyntaxType* Clone() const;
    // Written with template arguments.
    virtual bool IsTemplateInstantiation() const;
    // Appends the addresses of the non-null syntax types this one owns, in order.
    virtual void PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots);
    // Deletes the owned syntax types and nulls their slots; run by the destructor of each
    // class that owns some.
    void DestroyChildren();

protected:
    // A new syntax type of this one's class, copy-constructed from it: it still shares its
    // children.
    virtual SyntaxType* Copy() const = 0;
};

// "any".
class AnySyntaxType : public SyntaxType {
public:
    BoundType* GetDerivedType() const override;
    Vorn::String ToString() const override;

protected:
    SyntaxType* Copy() const override;
};

// A type named by its name, possibly with template arguments.
class BoundSyntaxType : public SyntaxType {
public:
    BoundSyntaxType() = default;
    explicit BoundSyntaxType(const Vorn::String& typeName) : TypeName(typeName) {}
    BoundSyntaxType(const BoundSyntaxType&) = default;
    ~BoundSyntaxType() override { DestroyChildren(); }

    BoundType* GetDerivedType() const override;
    // The name, then the template arguments in brackets, separated by ", ".
    Vorn::String ToString() const override;
    bool IsTemplateInstantiation() const override;
    void PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) override;

    Vorn::String TypeName;
    NodeList<SyntaxType> TemplateArguments;

protected:
    SyntaxType* Copy() const override;
};

// "ref" and a type.
class IndirectionSyntaxType : public SyntaxType {
public:
    IndirectionSyntaxType() = default;
    explicit IndirectionSyntaxType(SyntaxType* referencedType) : ReferencedType(referencedType) {}
    IndirectionSyntaxType(const IndirectionSyntaxType&) = default;
    ~IndirectionSyntaxType() override { DestroyChildren(); }

    BoundType* GetDerivedType() const override;
    Vorn::String ToString() const override;
    void PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) override;

    Child<SyntaxType> ReferencedType;

protected:
    SyntaxType* Copy() const override;
};

// One parameter of a written delegate type.
struct DelegateSyntaxParameter {
    // The parameter's name.
    Vorn::String Name;
    Child<SyntaxType> Type;
};

// "delegate", its parameters and an optional return type.
class DelegateSyntaxType : public SyntaxType {
public:
    DelegateSyntaxType() = default;
    DelegateSyntaxType(const DelegateSyntaxType&) = default;
    ~DelegateSyntaxType() override { DestroyChildren(); }

    BoundType* GetDerivedType() const override;
    // "delegate (name : Type, ...)", then " : " and the return type when there is one.
    Vorn::String ToString() const override;
    bool IsTemplateInstantiation() const override;
    // The return type, then each parameter's type, then any template arguments.
    void PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) override;

    // The parser never fills it.
    NodeList<SyntaxType> TemplateArguments;
    Vorn::Array<DelegateSyntaxParameter> Parameters;
    Child<SyntaxType> ReturnType;

protected:
    SyntaxType* Copy() const override;
};

}  // namespace Mivra
