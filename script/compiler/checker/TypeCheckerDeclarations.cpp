/*
 * Turns parsed declarations into types, members and functions before any body is checked. The
 * walks build on each other: CollectClass and CollectEnum create the types, SetupClassBases adds
 * bases, events and variables, EnterClass leads to the functions, constructors and accessors, and
 * CheckOverrides comes when all functions are known. Handlers learn the class they are in from the
 * top of context.Classes, so whoever walks into a class pushes its type first and pops it after.
 * Results are stored on the nodes, where later walks read them, and Errors->WasError is tested
 * between steps to stop early.
 */
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "script/compiler/NumberLiteral.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/checker/EnumText.hpp"
#include "script/compiler/checker/NodeCast.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"
#include "script/library/events/Events.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/SendsEvent.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/EmptyAndRelease.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/HashSet.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// Passed for each script function made here; whether a script function is virtual is told by its
// options and IsVirtual instead.
constexpr NativeVirtualInfo NotNativeVirtual{};

uint32_t StaticOptionIf(bool isStatic) { return isStatic ? LibraryBuilder::StaticOption : 0; }

// What a declared member takes from its node besides its attributes: its description, and
// whether listings leave it out.
void DescribeMember(Member& member, const SyntaxNode* node) {
    member.Description = GetDocumentationText(node);
    // Reads the member's attributes, so ApplyAttributes must have run on it before.
    member.IsHidden = member.HasAttribute(GlobalNames::Hidden()) ? 1 : 0;
}

// The result points into the text of the line, which must outlive it. Only spaces are skipped, not
// tabs; a line of spaces gives an empty range.
Vorn::StringRange WithoutLeadingBlanks(const String& line) {
    const char* first = line.Data();
    const char* end = first + line.Size();
    while (first != end && *first == ' ') ++first;
    return {first, end};
}

// Whether a base class of the function's owner has a Virtual function of the function's name
// and signature.
bool OverridesVirtualFunction(const Function& function) {
    // Starts at the base, so the function cannot match itself, and climbs until a match or the top
    // of the chain.
    for (const BoundType* base = static_cast<BoundType*>(function.Owner)->BaseType; base != nullptr;
         base = base->BaseType) {
        const auto* overloads = base->InstanceFunctions.FindPair(function.Name);
        if (overloads == nullptr) continue;
        // A candidate that is not virtual does not end the search; a farther base may still match.
        // A function marked Override matches as well, since SetupFunction gives it the virtual
        // option too.
        for (const Function* candidate : overloads->value)
            if (candidate->IsVirtual != 0 && IsSame(candidate->FunctionType, function.FunctionType)) return true;
    }
    return false;
}

}  // namespace

// Does nothing when called. It fills the getter place of enum values and event names, whose nodes
// keep the property made for them.
void UnboundAccessor(Call&, ExceptionReport&) {}

// Rounds go on until no field of the type holds anything: a destructor that a release runs may store
// into this object again, and each object it stores is released like the others.
void ReleaseObjectHandles(BoundType* type, void* object) {
    auto* bytes = static_cast<unsigned char*>(object);
    bool released;
    do {
        // Suppose a destructor run in round one stores an object in a field already emptied: round
        // two releases it, and round three finds nothing and ends the loop. An object without held
        // values takes one round.
        released = false;
        // The |= evaluates its right side even when released is already true, so one full field
        // does not keep the later ones from being emptied in the same round.
        for (int32_t offset : type->HandleFieldOffsets)
            released |= EmptyAndRelease(*reinterpret_cast<Handle*>(bytes + offset));
        // Within a delegate only the handle of its target object is released, found at a fixed
        // distance from the field's start.
        for (int32_t offset : type->DelegateFieldOffsets)
            released |= EmptyAndRelease(*reinterpret_cast<Handle*>(bytes + offset + DelegateThisOffset));
        for (int32_t offset : type->AnyFieldOffsets) released |= EmptyAndRelease(*reinterpret_cast<Any*>(bytes + offset));
    } while (released);
}

// Most declarations have no comment or a comment of one line, which needs no builder.
String GetDocumentationText(const SyntaxNode* node) {
    const uint32_t count = node->Comments.Size();
    if (count == 0) return String();
    if (count == 1) {
        Vorn::StringRange line = WithoutLeadingBlanks(*node->Comments[0]);
        return line.IsEmpty() ? String() : String(line.begin, static_cast<uint32_t>(line.Size()));
    }
    // Lines are joined by a newline with none at the end, and an empty line is kept: "a", "" and
    // "b" give "a\n\nb".
    Vorn::StringBuilder text;
    for (uint32_t i = 0; i < count; ++i) {
        Vorn::StringRange line = WithoutLeadingBlanks(*node->Comments[i]);
        if (i != 0) text.Append("\n", 1);
        text.Append(line.begin, static_cast<uint32_t>(line.Size()));
    }
    return text.ToString();
}

void TypeChecker::CollectClass(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<ClassNode*>(*slot);
    // Must come before the type or template is registered under this name, or the declaration
    // would be reported as a duplicate of itself.
    CheckDuplicateTypeName(node->Name, node->Location);
    if (Errors->WasError) return;
    if (node->TemplateArguments.Size() == 0) {
        CreateClassType(node);
        return;
    }
    // A template is no type: it leaves the tree, and the template walk clones it per instance.
    TemplateClasses.InsertNoOverwrite(node->Name, node);
    OwnedTemplateClasses.PushBack(node);
    // The root reaches its types through this list as well as through the slot, so both places are
    // emptied; otherwise a later walk would still enter the template, which has no Type.
    for (uint32_t i = 0; i < Root->TypesInOrder.Size(); ++i)
        if (Root->TypesInOrder[i] == node) *Root->TypesInOrder.Slot(i) = nullptr;
    node->Parent = nullptr;
    *slot = nullptr;
}

void TypeChecker::CreateClassType(ClassNode* node) {
    BoundType* type = Builder->CreateBoundType(node->Name, node->CopyMode, -1, 0);
    // The later walks take the class's type from the node, so this must be set before any of them
    // runs.
    node->Type = type;
    // CheckCreationArguments depends on this: a script class for which no constructors are found
    // may be created without arguments, while a native one is refused.
    type->IsNative = 0;
    type->Description = GetDocumentationText(node);
    type->Location = node->Location;
    CreatedTypes.PushBack(type);
    // Attributes come before IsHidden, which is looked up among them.
    ApplyAttributes(node, node->Attributes, type->Attributes);
    type->IsHidden = type->HasAttribute(GlobalNames::Hidden()) ? 1 : 0;

    String name = String::Concatenate(GlobalNames::PreConstructor().All(), node->Name.All());
    // Made for each class, whether or not it declares constructors, and kept on both the node and
    // the type. It takes no parameters and returns nothing.
    Function* preConstructor = Builder->CreateRawFunction(
        type, name, ExecuteScriptFunction, LibraryBuilder::Parameters(), Core::GetVoidType(), 0, NotNativeVirtual);
    node->PreConstructor = preConstructor;
    type->PreConstructor = preConstructor;
    // Value types get no hook; SetupMemberVariable refuses them fields of types that are not value
    // types.
    if (type->CopyMode == BoundType::ReferenceType) type->FieldReleaseHook = ReleaseObjectHandles;
}

// Values count from 0 in an enum, each one more than the last; in flags from 1, each twice the
// last (1 after a 0). A value written with "=" sets the count. A value left to the count where
// the count has passed what an Integer holds is refused: an enum's after 2147483647, a flags
// type's after a value with bit 31 set, whose double would lose that bit.
void TypeChecker::CollectEnum(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<EnumNode*>(*slot);
    CheckDuplicateTypeName(node->Name, node->Location);
    if (Errors->WasError) return;
    BoundType* type = Builder->CreateBoundType(node->Name, BoundType::ValueType, 4, 0);
    node->Type = type;
    type->Description = GetDocumentationText(node);
    type->Location = node->Location;
    CreatedTypes.PushBack(type);
    ApplyAttributes(node, node->Attributes, type->Attributes);
    type->SpecialType = node->IsFlags ? BoundType::Flags : BoundType::Enum;
    type->ToStringHook = node->IsFlags ? FlagsToString : EnumToString;

    Vorn::HashSet<String> names;
    // Traced: an enum A, B = 5, C gives 0, 5, 6. Flags A, B, C, D = 0, E give 1, 2, 4, 0, 1. The
    // count is unsigned, so that stepping past the Integer range is well defined.
    uint32_t value = node->IsFlags ? 1 : 0;
    // Concerns only the next counted value. The last value of an enum may be 2147483647 without an
    // error, and a value written with "=" after it starts the count afresh.
    bool countedPastInteger = false;
    for (EnumValueNode* valueNode : node->Values) {
        if (!names.InsertNoOverwrite(valueNode->Name, {})) {
            RaiseError(valueNode, ErrorCode::EnumDuplicateValue, valueNode->Name.Data(), node->Name.Data());
            return;
        }
        if (valueNode->Value.Size() != 0) {
            const char* literal = valueNode->Value.Data();
            const auto locate = [&] { return Locate(valueNode->Location); };
            // The check raises its own error, so a false result only ends the enum; the values
            // before it already have their properties.
            if (!CheckNumberLiteral(*Errors, locate, TokenId::IntegerLiteral, literal, false)) return;
            value = static_cast<uint32_t>(IntegerLiteralValue(literal));
        } else if (countedPastInteger) {
            RaiseError(valueNode, node->IsFlags ? ErrorCode::FlagsValuePastLastBit : ErrorCode::EnumValuePastLargestInteger,
                       valueNode->Name.Data(), node->Name.Data());
            return;
        }
        // Keeps the 32 bits: the flag 0x80000000 is stored as -2147483648.
        valueNode->IntegerValue = static_cast<int32_t>(value);
        if (!node->IsFlags) {
            countedPastInteger = value == static_cast<uint32_t>(INT32_MAX);
            value += 1;
        } else {
            // The value itself is accepted; 0x80000000 doubles to 0 in 32 bits, and this mark
            // keeps that 0 from being given to the next value. A written value need not be a
            // single bit: after 3 comes 6.
            countedPastInteger = (value & 0x80000000u) != 0;
            value = value == 0 ? 1 : value * 2;
        }
        // Each value is a static property of the enum whose type is the enum itself. It has no
        // setter, so it is read only.
        Property* property = Builder->AddBoundGetterSetter(type, valueNode->Name, type, nullptr, UnboundAccessor,
                                                           LibraryBuilder::StaticOption);
        valueNode->IntegerProperty = property;
        property->Description = GetDocumentationText(valueNode);
    }
}

void TypeChecker::SetupClassBases(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<ClassNode*>(*slot);
    BoundType* type = node->Type;
    // Of the class's children only these have handlers in this walk.
    context.Classes.PushBack(type);
    // The handlers of both lists add to the class on top of the stack, so they must run before the
    // pop.
    context.Walker->WalkList(this, node->SendsEvents, context);
    context.Walker->WalkList(this, node->Variables, context);
    context.Classes.PopBack();

    for (SyntaxType* written : node->Inheritance) {
        Type* base = ResolveSyntaxType(written, node->Location);
        if (Errors->WasError) return;
        // Null for a type of another kind, such as a delegate type, which cannot be a base.
        auto* boundBase = KindCast<BoundType>(base);
        if (boundBase == nullptr) {
            String name = base->GetTypeName();
            RaiseError(node, ErrorCode::BaseTypeMustBeAClass, name.Data());
            return;
        }
        // BaseType is filled at the end of the first round, so a second entry in the list is
        // refused here.
        if (type->BaseType != nullptr) {
            RaiseError(node, ErrorCode::MultipleInheritanceNotSupported);
            return;
        }
        // Only this direction is refused: a class that is a reference type may have a struct as
        // its base.
        if (type->CopyMode == BoundType::ValueType && boundBase->IsNotValueType()) {
            RaiseError(node, ErrorCode::StructBaseMustBeAStruct, type->Name.Data(), boundBase->Name.Data());
            return;
        }
        type->BaseType = boundBase;
    }
}

// An event name becomes a static String property of Events, made once for all classes that
// send an event of that name.
void TypeChecker::SetupSendsEvent(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<SendsEventNode*>(*slot);
    String name = node->Name;
    // The class lists the event before its type is resolved, so the record is there with its name
    // even when resolving fails.
    auto* event = new SendsEvent();
    event->Name = name;
    (*context.Classes.Back())->SendsEvents.PushBack(event);
    event->SentType = ResolveSyntaxType(node->EventType, node->Location);
    if (Errors->WasError) return;

    BoundType* events = TypeId<Events>();
    const auto* named = Builder->GetLibrary()->StaticExtensionProperties.FindPair(events->Hash());
    // A second sender of the name still has its own SendsEvent record, but the property and its
    // description stay those of the first, and this node gets no EventProperty here.
    if (named != nullptr && named->value.FindPair(name) != nullptr) return;
    Property* property = Builder->AddExtensionGetterSetter(events, name, Core::GetInstance().StringType, nullptr,
                                                           UnboundAccessor, LibraryBuilder::StaticOption);
    node->EventProperty = property;
    String typeName = event->SentType->GetTypeName();
    String description = GetDocumentationText(node);
    // For a type Hit and the comment "Sent once" this gives "Event Type: Hit. Sent once".
    property->Description = String::Concatenate(Vorn::StringRange("Event Type: "), typeName.All(),
                                                Vorn::StringRange(". "), description.All());
}

void TypeChecker::CheckEnumBase(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<EnumNode*>(*slot);
    if (node->Inheritance != nullptr)
        RaiseError(node, ErrorCode::EnumInheritanceNotSupported, node->Name.Data());
}

void TypeChecker::SetupMemberVariable(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<MemberVariableNode*>(*slot);
    Type* type = ResolveSyntaxType(node->ResultSyntaxType, node->Location);
    node->PropertyType = type;
    if (Errors->WasError) return;
    BoundType* owner = *context.Classes.Back();
    node->Owner = owner;
    CheckDuplicateMember(owner, node->Name, node->Location, node->IsStatic);
    if (Errors->WasError) return;

    Property* member = nullptr;
    if (node->IsGetterSetter) {
        // The accessor functions do not exist yet; SetupPropertyAccessors puts in those that were
        // written, in a later walk.
        member = Builder->AddBoundGetterSetter(owner, node->Name, type, AccessorMadeLater, AccessorMadeLater,
                                               StaticOptionIf(node->IsStatic));
        node->CreatedProperty = member;
    } else {
        if (node->IsStatic) {
            RaiseError(node, ErrorCode::StaticVariablesNotSupported, node->Name.Data());
            return;
        }
        // Keeps structs free of members that need releasing by handle. A property of such a type
        // is allowed, as it stores nothing in the struct.
        if (owner->CopyMode == BoundType::ValueType && type->IsNotValueType()) {
            RaiseError(node, ErrorCode::StructsCanOnlyContainValueTypes, owner->Name.Data(), node->Name.Data());
            return;
        }
        Field* field = Builder->AddBoundField(owner, node->Name, type, 0, 0);
        node->CreatedField = field;
        // From here field and property are treated alike, through their common base.
        member = field;
    }
    ApplyAttributes(node, node->Attributes, member->Attributes);
    DescribeMember(*member, node);
    // CheckDuplicateMember points to this place when a later member repeats the name.
    member->Location = node->Location;
}

// The children come in slot order, so property accessors are defined before constructors and
// functions, and each name's overloads in declaration order.
void TypeChecker::EnterClass(SyntaxNode** slot, CheckerContext& context) {
    context.Classes.PushBack(static_cast<ClassNode*>(*slot)->Type);
    // The handlers called from here read the class from the top of the stack, so this walk must
    // stay between push and pop.
    context.Walker->WalkChildren(this, slot, context);
    context.Classes.PopBack();
}

void TypeChecker::SetupFunction(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<FunctionNode*>(*slot);
    // A function without a written return type returns void.
    Type* returnType =
        node->ReturnType != nullptr ? ResolveSyntaxType(node->ReturnType, node->Location) : Core::GetVoidType();
    if (Errors->WasError) return;
    // Static wins over a virtual mode, so a function marked as both is created as static and its
    // IsVirtual stays 0.
    uint32_t options = node->IsStatic                            ? LibraryBuilder::StaticOption
                       : node->VirtualMode != VirtualModes::None ? LibraryBuilder::VirtualOption
                                                                 : 0;
    DefineFunction(node, context, node->Name, options, returnType);
    if (Errors->WasError) return;
    // Overloads may share a name but not a signature; a false result means that the class already
    // has this one.
    if (!(*context.Classes.Back())->AddFunction(node->DefinedFunction))
        RaiseError(node, ErrorCode::OverloadsCannotBeTheSame, node->Name.Data());
    if (node->VirtualMode == VirtualModes::Override) OverridingFunctions.PushBack(node);
}

// Each function marked Override takes the place of a Virtual function of a base class, one of
// the same name and signature, which every class's functions must be known to find.
void TypeChecker::CheckOverrides() {
    for (const FunctionNode* node : OverridingFunctions) {
        const Function* function = node->DefinedFunction;
        // The first failure ends the check, also for a tolerant sink.
        if (OverridesVirtualFunction(*function)) continue;
        // An accessor is reported by the name of its property.
        const auto* property = NodeCast<MemberVariableNode>(node->Parent);
        const String& name = property != nullptr ? property->Name : node->Name;
        RaiseError(node, ErrorCode::OverrideWithoutVirtualBase, name.Data());
        return;
    }
}

void TypeChecker::SetupConstructor(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<ConstructorNode*>(*slot);
    BoundType* owner = *context.Classes.Back();
    DefineFunction(node, context, GlobalNames::Constructor(), 0, Core::GetVoidType());
    // Constructors have a list of their own and do not pass through AddFunction, so a lookup by
    // name among the functions does not meet them.
    owner->Constructors.PushBack(node->DefinedFunction);
    // BaseType must be known by now, which is why SetupClassBases has to run over the classes in
    // an earlier walk.
    if (owner->BaseType != nullptr && node->BaseInitializer == nullptr)
        RaiseError(node, ErrorCode::BaseInitializerRequired, owner->Name.Data(), owner->BaseType->Name.Data());
}

void TypeChecker::SetupDestructor(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<DestructorNode*>(*slot);
    DefineFunction(node, context, GlobalNames::Destructor(), 0, Core::GetVoidType());
    (*context.Classes.Back())->Destructor = node->DefinedFunction;
}

void TypeChecker::SetupPropertyAccessors(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<MemberVariableNode*>(*slot);
    for (Child<FunctionNode>* accessor : {&node->Get, &node->Set}) {
        if (*accessor == nullptr) continue;
        // The accessor goes through SetupFunction like any other function, so it joins the class's
        // functions and, if marked Override, the list for CheckOverrides. It is then hidden, while
        // the property stays listed.
        context.Walker->Walk(this, accessor->Slot(), context);
        if (Errors->WasError) return;
        (*accessor)->DefinedFunction->IsHidden = 1;
    }
    // Only a property has a CreatedProperty; for a plain variable SetupMemberVariable set
    // CreatedField instead.
    if (!node->IsGetterSetter) return;
    if (node->Get != nullptr) node->CreatedProperty->Get = node->Get->DefinedFunction;
    if (node->Set != nullptr) node->CreatedProperty->Set = node->Set->DefinedFunction;
}

void TypeChecker::DefineFunction(GenericFunctionNode* node, CheckerContext& context, const String& name,
                                 uint32_t options, Type* returnType) {
    // Leaves DefinedFunction as it was, so callers test for errors before they use it.
    if (Errors->WasError) return;
    // One buffer serves all functions. Its content holds only until the next call, and the loop
    // over the parameters below still reads it.
    LibraryBuilder::Parameters& parameters = SignatureParameters;
    parameters.Clear();
    for (ParameterNode* parameter : node->Parameters)
        *parameters.PushBack() = {parameter->Name, ResolveSyntaxType(parameter->ResultSyntaxType, node->Location), 0};
    Function* function = Builder->CreateRawFunction(*context.Classes.Back(), name, ExecuteScriptFunction, parameters,
                                                    returnType, options, NotNativeVirtual);
    node->DefinedFunction = function;

    // The parameters are shown again when the body is checked.
    VisibleScope visible(*this, node);
    // Node and buffer were filled in the same order, so one index fits both.
    for (uint32_t i = 0; i < node->Parameters.Size() && !Errors->WasError; ++i)
        DefineParameter(node->Parameters[i], parameters[i]->ParameterType, function);
    // The callers pass a single option or 0, so comparing for equality is enough.
    function->IsVirtual = options == LibraryBuilder::VirtualOption ? 1 : 0;
    ApplyAttributes(node, node->Attributes, function->Attributes);
    DescribeMember(*function, node);
    // Instance functions, constructors and destructors reserve this name, so a parameter may not
    // take it; in a static function it may. The parameters must be visible already, or the lookup
    // would miss them.
    if (options != LibraryBuilder::StaticOption && FindVisibleLocal(*ThisName) != nullptr) {
        RaiseError(node, ErrorCode::DuplicateLocalVariableName, ThisName->Data());
        return;
    }
    node->Type = function->FunctionType;
}

// A parameter is a local of its function, and may not repeat the name of another. Its type was
// resolved for the function's signature; a tolerant sink hears of a type that resolves to none
// a second time, at the parameter.
void TypeChecker::DefineParameter(ParameterNode* node, Type* type, Function* function) {
    if (FindVisibleLocal(node->Name) != nullptr) {
        RaiseError(node, ErrorCode::DuplicateLocalVariableName, node->Name.Data());
        return;
    }
    Variable* variable = Builder->CreateVariable(function, node->Name);
    // From here the name is taken: with parameters a, b, a the third is caught by the lookup
    // above.
    ShowLocal(node->Name, variable, static_cast<ScopeNode*>(node->Parent));
    node->CreatedVariable = variable;
    variable->ResultType = Errors->TolerantMode ? ResolveSyntaxType(node->ResultSyntaxType, node->Location) : type;
}

// Messages and stack traces name the library, class and function of a node.
void TypeChecker::NameFirstOfRun(NodeLocation& location, const BoundType* owner, const Function* function) {
    // SourceNaming is kept while owner and function stay the same, so a run of neighbouring nodes
    // shares it; a change of either starts it anew.
    if (owner != NamedOwner || function != NamedFunction) {
        SourceNaming.Clear();
        NamedOwner = owner;
        NamedFunction = function;
    }
    // A null owner or function keeps the name that the location already has.
    location.NameScope(Builder->GetLibrary()->Name, owner != nullptr ? owner->Name : location.ClassName(),
                       function != nullptr ? function->Name : location.FunctionName(), SourceNaming);
}

void TypeChecker::NameDeclarationLocations(SyntaxNode* node, const BoundType* owner) {
    const SyntaxClass& nodeClass = node->GetSyntaxClass();
    // Stops at functions, whose nodes need the function's name too and are named by other walks.
    if (nodeClass.IsA<GenericFunctionNode>()) return;
    // From a class downwards its type is the owner; nodes above or beside it keep the owner passed
    // in.
    if (nodeClass.IsA<ClassNode>()) owner = static_cast<ClassNode*>(node)->Type;
    NameLocation(node->Location, owner, nullptr);
    auto nameChild = [this, owner](SyntaxNode* child) { NameDeclarationLocations(child, owner); };
    ForEachChild(*node, nodeClass, nameChild);
}

// Works on a copy, so the node's own location stays unnamed. Outside a body it is returned as it
// is; inside one, the names come from what is being checked, since the node may not have been
// named yet.
CodeLocation TypeChecker::Locate(const NodeLocation& location) const {
    CodeLocation full = location;
    if (CheckedBody == nullptr) return full;
    full.LibraryName = Builder->GetLibrary()->Name;
    if (CheckedOwner != nullptr) full.ClassName = CheckedOwner->Name;
    if (CheckedBody->DefinedFunction != nullptr) full.FunctionName = CheckedBody->DefinedFunction->Name;
    return full;
}

void TypeChecker::CheckDuplicateTypeName(const String& name, const NodeLocation& location) {
    const String& library = Builder->GetLibrary()->Name;
    // Templates are searched apart because they have no type to be found by name. The first hit
    // ends the search, so a name is reported once, together with the place of the earlier
    // declaration.
    if (const auto* found = TemplateClasses.FindPair(name)) {
        Errors->Raise(location, found->value->Location, ErrorCode::DuplicateTypeName, name.Data(), library.Data());
    } else if (BoundType* type = Builder->TypesByName.FindValue(name, nullptr)) {
        Errors->Raise(location, type->Location, ErrorCode::DuplicateTypeName, name.Data(), library.Data());
    } else if (BoundType* external = ExternalTypes.FindValue(name, nullptr)) {
        // Here the clash is with a type of another library, so that library is named rather than
        // the one being built.
        Errors->Raise(location, external->Location, ErrorCode::DuplicateTypeName, name.Data(),
                      external->SourceLibrary->Name.Data());
    }
}

// Only the owner's own members count, static or instance ones as the new member is.
void TypeChecker::CheckDuplicateMember(BoundType* owner, const String& name, const NodeLocation& location,
                                       bool isStatic) {
    const auto& getterSetters = isStatic ? owner->StaticGetterSetters : owner->InstanceGetterSetters;
    const auto& fields = isStatic ? owner->StaticFields : owner->InstanceFields;
    // A name whose overload list is empty does not count as taken. A clash with functions is
    // reported without an earlier place, as there may be several.
    const auto& functions = isStatic ? owner->StaticFunctions : owner->InstanceFunctions;
    if (Property* property = getterSetters.FindValue(name, nullptr)) {
        Errors->Raise(location, property->Location, ErrorCode::DuplicateMemberName, name.Data());
    } else if (Field* field = fields.FindValue(name, nullptr)) {
        Errors->Raise(location, field->Location, ErrorCode::DuplicateMemberName, name.Data());
    } else if (const auto* overloads = functions.FindPair(name); overloads != nullptr && overloads->value.Size() != 0) {
        Errors->Raise(location, ErrorCode::DuplicateMemberName, name.Data());
    }
}

// Every attribute stays with its declaration for the host, with its literal arguments.
void TypeChecker::ApplyAttributes(SyntaxNode* owner, const NodeList<AttributeNode>& attributes,
                                  Vorn::Array<Attribute>& target) {
    for (AttributeNode* attribute : attributes) {
        // Added before the arguments are looked at, so an error leaves a record with the arguments
        // read so far.
        Attribute* record = target.PushBack();
        record->Name = attribute->TypeName;
        FunctionCallNode* call = attribute->TypeInstantiation;
        // An attribute written without an argument list is complete with its name.
        if (call == nullptr) continue;
        // CheckNode returns at attributes, so nothing else sets these. With a usage of 0,
        // IsMisused and CollectAccessError find nothing to report here.
        call->Io = ExpressionNode::Read;
        call->IoUsage = 0;
        for (uint32_t i = 0; i < call->Arguments.Size(); ++i) {
            ExpressionNode* argument = call->Arguments[i];
            // Only a literal itself passes; an expression built from literals, such as a sum, is
            // another node class and is refused.
            if (argument->GetDerivedType() != TypeId<ValueNode>()) {
                RaiseError(argument, ErrorCode::AttributeArgumentMustBeLiteral);
                return;
            }
            const TokenCopy& literal = static_cast<ValueNode*>(argument)->Value;
            argument->Io = ExpressionNode::Read;
            argument->IoUsage = 0;
            AttributeParameter* parameter = record->Parameters.PushBack();
            // Unnamed arguments have no entry here and keep the default name.
            if (i < call->ArgumentNames.Size()) parameter->Name = *call->ArgumentNames[i];
            // The text as written is kept for all kinds, next to the converted value.
            parameter->Text = literal.Text;
            switch (literal.Id) {
            case TokenId::IntegerLiteral:
            case TokenId::DoubleIntegerLiteral:
            case TokenId::RealLiteral:
            case TokenId::DoubleRealLiteral:
                // The literal is checked before it is converted, and a failed check has already
                // raised the error.
                if (!CheckNumberLiteral(*Errors, [&] { return Locate(argument->Location); }, literal.Id,
                                        literal.Text.Data(), false))
                    return;
                parameter->Kind = AttributeParameter::ValueKind::Number;
                // Integers and reals are both held as a double, so 3 and 3.0 give the same value;
                // Kind does not tell them apart, but Text does.
                parameter->Value = std::strtod(literal.Text.Data(), nullptr);
                break;
            case TokenId::StringLiteral:
                parameter->Kind = AttributeParameter::ValueKind::String;
                // Escapes are resolved only here; Text still has them as written.
                parameter->StringValue = UnescapeLiteral(literal.Text.All());
                break;
            case TokenId::True:
            case TokenId::False:
                parameter->Kind = AttributeParameter::ValueKind::Boolean;
                parameter->Value = literal.Id == TokenId::True ? 1 : 0;
                break;
            case TokenId::Null:
                parameter->Kind = AttributeParameter::ValueKind::Null;
                break;
            default:
                RaiseError(owner, ErrorCode::InternalError,
                           "The literal in an attribute's argument list was of an unknown token type.");
                return;
            }
        }
    }
}

}  // namespace Mivra
