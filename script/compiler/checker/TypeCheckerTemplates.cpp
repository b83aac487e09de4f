#include <cstdint>
#include <cstring>
#include <type_traits>

#include "script/compiler/checker/NodeCast.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/syntax/NodeArena.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Module.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The position of the template parameter of the name, or -1.
int32_t FindTemplateParameter(const ClassNode* templateClass, const String& name) {
    for (uint32_t i = 0; i < templateClass->TemplateArguments.Size(); ++i)
        if (*templateClass->TemplateArguments[i] == name) return static_cast<int32_t>(i);
    return -1;
}

// Written with arguments, or rewritten already into an instance's name, which no name written
// in the source can be.
bool IsTemplateInstance(const BoundSyntaxType* type) {
    const String& name = type->TypeName;
    return type->TemplateArguments.Size() != 0 || std::memchr(name.Data(), '[', name.Size()) != nullptr;
}

// ArrayRange[T] is no template of its own: the Array template makes it together with Array[T].
const String& TemplateMaking(const String& typeName) {
    static const String arrayRange("ArrayRange");
    static const String array("Array");
    return typeName == arrayRange ? array : typeName;
}

// A class's attributes come first among its children, and a function's statements first among
// its; the rest of a class, and the statements, which most of the tree lies in, are left out
// when no type written there has template arguments.
using FunctionChildFields =
    SlotFields<&ScopeNode::Statements, &GenericFunctionNode::Parameters, &GenericFunctionNode::Attributes>;
template <typename Fields>
constexpr bool AttributesComeFirst = false;
template <auto... Rest>
constexpr bool AttributesComeFirst<SlotFields<&ClassNode::Attributes, Rest...>> = true;
static_assert(AttributesComeFirst<ClassNode::ChildFields>);
static_assert(std::is_same_v<FunctionNode::ChildFields, FunctionChildFields> &&
              std::is_same_v<ConstructorNode::ChildFields, FunctionChildFields> &&
              std::is_same_v<DestructorNode::ChildFields, FunctionChildFields>);

}  // namespace

// The classes that instances add to the root are gone through as they are made.
void TypeChecker::CollectAllTemplateInstances() {
    NodeArena::Scope arena(Root->Arena);
    const uint32_t classCount = Root->Classes.Size();
    for (uint32_t i = 0; i < classCount; ++i)
        if (ClassNode* node = Root->Classes[i]) CollectClassTemplateInstances(node);
    for (EnumNode* node : Root->Enums)
        if (node != nullptr) CollectTemplateInstances(node);
}

void TypeChecker::CollectClassTemplateInstances(ClassNode* node) {
    if (node->TypesHaveTemplateArguments) {
        CollectTemplateInstances(node);
        return;
    }
    auto collect = [this](SyntaxNode* child) { CollectTemplateInstances(child); };
    VisitFieldChildren(node->Attributes, collect);
}

void TypeChecker::CollectTemplateInstances(SyntaxNode* node) {
    const SyntaxClass& nodeClass = node->GetSyntaxClass();
    if (nodeClass.HoldsSyntaxTypes) {
        const uint32_t first = TypeSlots.Size();
        nodeClass.AppendSyntaxTypes(*node, TypeSlots);
        if (TypeSlots.Size() != first) ResolveTemplateInstances(first, node->Location);
        TypeSlots.SetCount(first);
    }
    auto collect = [this](SyntaxNode* child) { CollectTemplateInstances(child); };
    if (nodeClass.IsA<GenericFunctionNode>()) {
        auto* function = static_cast<GenericFunctionNode*>(node);
        if (!function->StatementsHaveTemplateArguments) {
            VisitFieldChildren(function->Parameters, collect);
            VisitFieldChildren(function->Attributes, collect);
            return;
        }
    }
    ForEachChild(*node, nodeClass, collect);
}

// Makes every template instance that the syntax types in TypeSlots from first on name,
// arguments before their templates, and rewrites each instance into a plain name, the
// instance's name. False when an error ended the work: the slots after it are left as they are.
bool TypeChecker::ResolveTemplateInstances(uint32_t first, const NodeLocation& location) {
    if (TemplateLimitExceeded) return false;
    const uint32_t end = TypeSlots.Size();
    for (uint32_t i = first; i < end; ++i) {
        SyntaxType** slot = *TypeSlots[i];
        // Most types written are names without arguments, which hold no other type.
        auto* named = NodeCast<BoundSyntaxType>(*slot);
        if (named != nullptr && named->TemplateArguments.Size() == 0) continue;
        (*slot)->PopulateSyntaxTypes(TypeSlots);
        const bool argumentsMade = TypeSlots.Size() == end || ResolveTemplateInstances(end, location);
        TypeSlots.SetCount(end);
        if (!argumentsMade) return false;
        if (!(*slot)->IsTemplateInstantiation()) continue;
        BoundSyntaxType* instance = named;
        if (instance == nullptr) continue;

        String name = instance->ToString();
        bool exists =
            Builder->TypesByName.FindPair(name) != nullptr || ExternalTypes.FindValue(name, nullptr) != nullptr;
        if (!exists) {
            if (!CountTemplateInstance(name, location)) return false;
            ClassNode* templateClass = TemplateClasses.FindValue(instance->TypeName, nullptr);
            bool made = templateClass != nullptr ? InstantiateScriptTemplate(templateClass, instance, name, location)
                                                 : InstantiateNativeTemplate(instance, name, location);
            if (!made) return false;
        }
        instance->DestroyChildren();
        instance->TemplateArguments.Clear();
        instance->TypeName = name;
    }
    return true;
}

// A copy of the template class, with the arguments in place of its parameters, becomes an
// ordinary class of the tree named after the instance, and this walk goes through it at once.
bool TypeChecker::InstantiateScriptTemplate(ClassNode* templateClass, BoundSyntaxType* instance, const String& name,
                                            const NodeLocation& location) {
    if (templateClass->TemplateArguments.Size() != instance->TemplateArguments.Size()) {
        RaiseError(templateClass, ErrorCode::InvalidNumberOfTemplateArguments,
                   static_cast<int>(templateClass->TemplateArguments.Size()),
                   static_cast<int>(instance->TemplateArguments.Size()));
        return false;
    }
    if (TemplateDepth == MaxTemplateDepth) {
        Errors->Raise(location, ErrorCode::TemplateInstantiationTooDeep, name.Data(),
                      static_cast<int>(MaxTemplateDepth));
        TemplateLimitExceeded = true;
        return false;
    }
    ClassNode* copy = Clone(templateClass);
    if (!SubstituteTemplateInNode(copy, templateClass, instance)) {
        delete copy;
        return false;
    }
    copy->Name = name;
    CreateClassType(copy);
    copy->Parent = Root;
    Root->Classes.PushBack(copy);
    ++TemplateDepth;
    CollectClassTemplateInstances(copy);
    --TemplateDepth;
    return !TemplateLimitExceeded;
}

bool TypeChecker::CountTemplateInstance(const String& name, const NodeLocation& location) {
    if (name.Size() > static_cast<uint32_t>(MaxTemplateInstanceNameLength)) {
        // The name would fill the message; its beginning shows which instance it is.
        constexpr uint32_t shownLength = 80;
        const String shown(name.Data(), shownLength);
        Errors->Raise(location, ErrorCode::TemplateInstanceNameTooLong, static_cast<int>(MaxTemplateInstanceNameLength),
                      shown.Data());
    } else if (++TemplateInstanceCount > MaxTemplateInstances) {
        Errors->Raise(location, ErrorCode::TooManyTemplateInstances, static_cast<int>(MaxTemplateInstances),
                      name.Data());
    } else {
        return true;
    }
    TemplateLimitExceeded = true;
    return false;
}

bool TypeChecker::InstantiateNativeTemplate(BoundSyntaxType* instance, const String& name,
                                            const NodeLocation& location) {
    Vorn::Array<Type*> arguments;
    for (SyntaxType* argument : instance->TemplateArguments) {
        Type* type = ResolveSyntaxType(argument, location);
        if (IsSame(type, Core::GetVoidType())) return false;
        arguments.PushBack(type);
    }
    if (Errors->WasError) return false;
    TemplateInstanceResult result =
        Builder->InstantiateTemplate(TemplateMaking(instance->TypeName), arguments, *CompiledModule);
    switch (result.Status) {
    case TemplateInstanceStatus::Instantiated:
        return true;
    case TemplateInstanceStatus::NoSuchTemplate:
        Errors->Raise(location, ErrorCode::ReferenceToUndefinedType, name.Data());
        return false;
    case TemplateInstanceStatus::WrongArgumentCount:
        Errors->Raise(location, ErrorCode::InvalidNumberOfTemplateArguments, static_cast<int>(result.ExpectedCount),
                      static_cast<int>(arguments.Size()));
        return false;
    case TemplateInstanceStatus::Refused:
        break;
    }
    Errors->Raise(location, ErrorCode::InternalError, "Unable to instantiate template via callback.");
    return false;
}

bool TypeChecker::SubstituteTemplateInNode(SyntaxNode* node, const ClassNode* templateClass,
                                           const BoundSyntaxType* instance) {
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    for (SyntaxNode** child : children)
        if (!SubstituteTemplateInNode(*child, templateClass, instance)) return false;
    Vorn::Array<SyntaxType**> types;
    node->PopulateSyntaxTypes(types);
    return SubstituteTemplateTypes(types, templateClass, instance, node->Location);
}

bool TypeChecker::SubstituteTemplateInSyntaxType(SyntaxType* type, const ClassNode* templateClass,
                                                 const BoundSyntaxType* instance, const NodeLocation& location) {
    Vorn::Array<SyntaxType**> children;
    type->PopulateSyntaxTypes(children);
    return SubstituteTemplateTypes(children, templateClass, instance, location);
}

// A parameter written alone becomes a copy of its argument, which names types outside the
// template and is not searched for parameters again. A parameter written with arguments of its
// own takes the argument's name, which must name a type that is no template instance.
bool TypeChecker::SubstituteTemplateTypes(const Vorn::Array<SyntaxType**>& slots, const ClassNode* templateClass,
                                          const BoundSyntaxType* instance, const NodeLocation& location) {
    for (SyntaxType** slot : slots) {
        auto* named = NodeCast<BoundSyntaxType>(*slot);
        int32_t index = named != nullptr ? FindTemplateParameter(templateClass, named->TypeName) : -1;
        if (index >= 0) {
            SyntaxType* argument = instance->TemplateArguments[static_cast<uint32_t>(index)];
            if (named->TemplateArguments.Size() == 0) {
                *slot = argument->Clone();
                delete named;
                continue;
            }
            auto* plainArgument = NodeCast<BoundSyntaxType>(argument);
            if (plainArgument == nullptr || IsTemplateInstance(plainArgument)) {
                Errors->Raise(location, ErrorCode::CannotReplaceTemplateInstanceWithTemplateArguments);
                return false;
            }
            named->TypeName = plainArgument->TypeName;
        }
        if (!SubstituteTemplateInSyntaxType(*slot, templateClass, instance, location)) return false;
    }
    return true;
}

}  // namespace Mivra
