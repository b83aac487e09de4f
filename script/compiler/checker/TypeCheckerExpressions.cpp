#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/NumberLiteral.hpp"
#include "script/compiler/checker/NodeCast.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/operators/OperatorTables.hpp"
#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Module.hpp"
#include "script/types/Variable.hpp"

namespace Mivra {

using Vorn::String;

// The members a member access may name: instance members of a value's type, or static members
// of a type named in the source. Each look-up searches the base types too.
struct MemberLookup {
    Type* Searched;
    bool IsStatic;

    static MemberLookup Instance(Type* type) { return {type, false}; }
    static MemberLookup Static(Type* type) { return {type, true}; }

    const Vorn::Array<Function*>* Functions(const String& name) const {
        return IsStatic ? Searched->GetOverloadedStaticFunctions(name) : Searched->GetOverloadedInstanceFunctions(name);
    }
    Field* FindField(const String& name) const {
        return IsStatic ? Searched->GetStaticField(name) : Searched->GetInstanceField(name);
    }
    Property* GetterSetter(const String& name) const {
        return IsStatic ? Searched->GetStaticGetterSetter(name) : Searched->GetInstanceGetterSetter(name);
    }
};

namespace {

const char* TypeName(const Type* type, String& text) {
    text = type->GetTypeName();
    return text.Data();
}

Type* ValueType(const Core& core, TokenId literal) {
    switch (literal) {
    case TokenId::IntegerLiteral:
        return core.IntegerType;
    case TokenId::DoubleIntegerLiteral:
        return core.DoubleIntegerType;
    case TokenId::RealLiteral:
        return core.RealType;
    case TokenId::DoubleRealLiteral:
        return core.DoubleRealType;
    case TokenId::StringLiteral:
        return core.StringType;
    case TokenId::True:
    case TokenId::False:
        return core.BooleanType;
    case TokenId::Null:
        return core.NullType;
    default:
        return nullptr;
    }
}

// The node and every expression below it allow reading only and are not used, until the walk
// that checks them says otherwise.
void MarkInitializerExpressions(SyntaxNode* node) {
    if (auto* expression = NodeCast<ExpressionNode>(node)) {
        expression->Io = ExpressionNode::Read;
        expression->IoUsage = 0;
    }
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    for (SyntaxNode** child : children) MarkInitializerExpressions(*child);
}

// Extension members are filed under the identity of the type they extend, which a type of
// another name may share: the functions filed under a name extend the type only when each does.
bool ExtendsOnly(const Vorn::Array<Function*>& functions, const Type* type) {
    for (const Function* function : functions)
        if (!IsSame(function->Owner, type)) return false;
    return true;
}

}  // namespace

void TypeChecker::CheckValue(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<ValueNode*>(*slot);
    node->Io = ExpressionNode::Read;
    Type* type = ValueType(*CoreLibrary, node->Value.Id);
    if (type == nullptr) {
        RaiseError(node, ErrorCode::InternalError,
                   "We reached what should be a value and we have no idea what type it is.");
        return;
    }
    node->ResultType = type;
    if (IsNumberLiteral(node->Value.Id)) {
        // Only a minus written right before it lets a literal be its type's lowest value.
        const auto* sign = NodeCast<UnaryOperatorNode>(node->Parent);
        const bool negated = sign != nullptr && sign->Operator == TokenId::Negative;
        const auto locate = [&] { return Locate(node->Location); };
        CheckNumberLiteral(*Errors, locate, node->Value.Id, node->Value.Text.Data(), negated);
    }
}

// The pieces may be of any type; the generated code turns each into text.
void TypeChecker::CheckStringInterpolant(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<StringInterpolantNode*>(*slot);
    node->Io = ExpressionNode::Read;
    node->ResultType = CoreLibrary->StringType;
    for (uint32_t i = 0; i < node->Elements.Size(); ++i) {
        CheckNode(node->Elements.Slot(i), context);
        if (Errors->WasError) return;
        node->Elements[i]->IoUsage = ExpressionNode::Read;
    }
}

// The call whose callee the initializer is chooses the constructor.
void TypeChecker::CheckInitializer(SyntaxNode** slot, CheckerContext&) {
    static_cast<InitializerNode*>(*slot)->Io = ExpressionNode::Read;
}

// The stand-in for a created object inside its initializer list is what the creation is.
void TypeChecker::CheckUnnamedOperand(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<UnnamedOperandNode*>(*slot);
    node->ResultType = node->Target->ResultType;
    node->Io = node->Target->Io;
    node->IoUsage = node->Target->IoUsage;
    node->IsUsedAsStatement = node->Target->IsUsedAsStatement;
}

// The result is the Core type that describes the kind of the type named or of the value's type.
void TypeChecker::CheckTypeId(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<TypeIdNode*>(*slot);
    node->Io = ExpressionNode::Read;
    if (node->Value != nullptr) {
        CheckNode(node->Value.Slot(), context);
        if (Errors->WasError) return;
        node->Value->IoUsage = ExpressionNode::Read;
        node->CompileTimeType = node->Value->ResultType;
    } else {
        node->CompileTimeType = ResolveSyntaxType(node->CompileTimeSyntaxType, node->Location);
        if (Errors->WasError) return;
    }
    BoundType* kind = node->CompileTimeType->GetDerivedType();
    node->ResultType = IsA(kind, TypeId<BoundType>())         ? TypeId<BoundType>()
                       : IsA(kind, TypeId<IndirectionType>()) ? TypeId<IndirectionType>()
                       : IsA(kind, TypeId<DelegateType>())    ? TypeId<DelegateType>()
                                                              : TypeId<Type>();
}

// A written cast accepts every conversion the tables know, implicit or not.
void TypeChecker::CheckTypeCast(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<TypeCastNode*>(*slot);
    node->Io = ExpressionNode::Read;
    node->ResultType = ResolveSyntaxType(node->Type, node->Location);
    if (Errors->WasError) return;
    CheckNode(node->Operand.Slot(), context);
    if (Errors->WasError) return;
    node->Operand->IoUsage = ExpressionNode::Read;
    CastOperatorInfo cast = Operators->GetCastOperator(node->Operand->ResultType, node->ResultType);
    node->Code = CastCode(cast);
    if (!cast.IsValid) {
        String from, to;
        RaiseError(node, ErrorCode::InvalidTypeCast, TypeName(node->Operand->ResultType, from),
                   TypeName(node->ResultType, to));
    }
}

void TypeChecker::CheckUnaryOperator(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<UnaryOperatorNode*>(*slot);
    CheckNode(node->Operand.Slot(), context);
    if (Errors->WasError) return;
    ExpressionNode* operand = node->Operand;
    UnaryOperatorInfo row = Operators->GetUnaryOperator(operand->ResultType, node->Operator);
    node->Code = OperatorCode(row);
    if (!row.IsValid) {
        String name;
        RaiseError(node, ErrorCode::InvalidUnaryOperation, TypeName(operand->ResultType, name));
        return;
    }
    node->ResultType = row.ResultType;
    operand->IoUsage = row.Io;
    node->Io = operand->IoUsage & operand->Io;
}

// Assignments are operators too: the row says how the left operand is used, and the last walk
// finds a write to what cannot be written.
void TypeChecker::CheckBinaryOperator(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<BinaryOperatorNode*>(*slot);
    CheckNode(node->LeftOperand.Slot(), context);
    if (Errors->WasError) return;
    CheckNode(node->RightOperand.Slot(), context);
    node->RightOperand->IoUsage = ExpressionNode::Read;
    if (Errors->WasError) return;

    Type* left = node->LeftOperand->ResultType;
    Type* right = node->RightOperand->ResultType;
    TokenId token = node->Operator;
    const OperatorInfo& row = BinaryOperators.Get(left, right, token);
    node->Code = OperatorCode(row);
    if (!row.IsValid) {
        String leftName, rightName;
        RaiseError(node, ErrorCode::InvalidBinaryOperation, TokenSpellings::Get(token).Data(), TokenNames::Get(token).Data(),
                   TypeName(left, leftName), TypeName(right, rightName));
        return;
    }
    node->ResultType = row.ResultType;
    node->LeftOperand->IoUsage = row.Io;
    if (row.LeftCastType != nullptr) InsertImplicitCast(node->LeftOperand.Slot(), row.LeftCastType);
    if (row.RightCastType != nullptr) InsertImplicitCast(node->RightOperand.Slot(), row.RightCastType);
    node->Io = node->LeftOperand->IoUsage & node->LeftOperand->Io;
}

// "@" of a property or field gives a Property instance that holds its accessors.
void TypeChecker::CheckPropertyDelegate(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<PropertyDelegateOperatorNode*>(*slot);
    CheckNode(node->Operand.Slot(), context);
    if (Errors->WasError) return;
    auto* access = NodeCast<MemberAccessNode>(node->Operand.Get());
    Property* property = nullptr;
    if (access != nullptr)
        property = access->AccessedProperty;
    if (property == nullptr) {
        RaiseError(node, ErrorCode::PropertyDelegateOperatorRequiresProperty);
        return;
    }
    if (property->Get == nullptr && property->Set == nullptr) {
        RaiseError(node, ErrorCode::PropertyDelegateRequiresGetOrSet, property->Name.Data());
        return;
    }
    access->IoUsage = 0;
    node->Io = ExpressionNode::Read;
    Vorn::Array<Type*> arguments;
    arguments.PushBack(property->PropertyType);
    TemplateInstanceResult instance = Builder->InstantiateTemplate(GlobalNames::Property(), arguments, *CompiledModule);
    if (instance.Type == nullptr) {
        RaiseError(node, ErrorCode::InternalError, "Unable to instantiate template via callback.");
        return;
    }
    node->ResultType = instance.Type;
    node->AccessedProperty = property;
}

// "new" of a value type gives a ref to it; "local" makes only value types; without a keyword a
// class is made with "new" and a struct with "local". The enclosing call chooses the constructor.
void TypeChecker::CheckCreationCall(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<CreationCallNode*>(*slot);
    node->Io = ExpressionNode::Read;
    auto* named = NodeCast<BoundSyntaxType>(node->CreatedSyntaxType.Get());
    if (named == nullptr) {
        // A template parameter replaced by a type that has no name, such as "any".
        String text = node->CreatedSyntaxType->ToString();
        RaiseError(node, ErrorCode::CannotCreateType, text.Data());
        return;
    }
    BoundType* type = ResolveNamedType(named, node->Location);
    node->CreatedType = type;
    if (type->IsCreatableInScript == 0) {
        RaiseError(node, ErrorCode::CannotCreateType, type->Name.Data());
        return;
    }
    if (Errors->WasError) return;
    bool isReference = type->CopyMode == BoundType::ReferenceType;
    switch (node->Mode) {
    case CreationCallNode::New:
        node->ResultType = isReference ? static_cast<Type*>(type) : Builder->GetIndirectionType(type);
        break;
    case CreationCallNode::Local:
        if (isReference) {
            RaiseError(node, ErrorCode::LocalCreateMustBeValueType, type->Name.Data());
            return;
        }
        node->ResultType = type;
        break;
    default:
        node->Mode = isReference ? CreationCallNode::New : CreationCallNode::Local;
        node->ResultType = type;
        break;
    }
}

// The statements made from the initializer list assign to the new object's members and call
// its "Add"; their values are not used.
void TypeChecker::CheckCreationInitializer(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<CreationInitializerNode*>(*slot);
    node->Io = ExpressionNode::Read;
    MarkInitializerExpressions(node);
    CheckNode(node->LeftOperand.Slot(), context);
    if (Errors->WasError) return;
    node->ResultType = node->LeftOperand->ResultType;
    node->LeftOperand->IoUsage = ExpressionNode::Read;
    CheckList(node->InitializerStatements, context);
    CheckList(node->AddInitializers, context);
    CheckList(node->MemberInitializers, context);
}

// The innermost declaration of the name in the scopes around the node.
void TypeChecker::CheckLocalVariableReference(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<LocalVariableReferenceNode*>(*slot);
    node->Io = ExpressionNode::Read | ExpressionNode::Write;
    const String& name = node->Value.Text;
    if (Variable* variable = FindVisibleLocal(name)) {
        node->AccessOperand.Kind = OperandKind::Local;
        node->AccessedVariable = variable;
        node->ResultType = variable->ResultType;
        return;
    }
    RaiseError(node, ErrorCode::LocalVariableReferenceNotFound, name.Data());
}

void TypeChecker::CheckMemberAccess(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<MemberAccessNode*>(*slot);
    CheckNode(node->LeftOperand.Slot(), context);
    if (Errors->WasError) return;
    node->LeftOperand->IoUsage = ExpressionNode::Read;
    Type* type = node->LeftOperand->ResultType;
    if (auto* reference = KindCast<IndirectionType>(type)) type = reference->ReferencedType;
    ResolveMember(node, MemberLookup::Instance(type));
}

void TypeChecker::CheckTypeMemberAccess(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<TypeMemberAccessNode*>(*slot);
    node->ReferencedType = ResolveSyntaxType(node->ReferencedSyntaxType, node->Location);
    if (Errors->WasError) return;
    ResolveMember(node, MemberLookup::Static(node->ReferencedType));
}

// Indexers have no meaning yet: arrays are read and written through Get and Set.
void TypeChecker::CheckIndexer(SyntaxNode** slot, CheckerContext&) {
    RaiseError(*slot, ErrorCode::IndexersNotSupported);
}

// A field, else a property (of the type or an extension of it), else functions (of the type or
// extensions of it).
void TypeChecker::ResolveMember(MemberAccessNode* node, const MemberLookup& lookup) {
    const String& name = node->Name;
    if (Type::IsAnyType(lookup.Searched)) {
        // Nothing could look the member up when the code runs.
        RaiseError(node, ErrorCode::MembersOfAnyNotSupported);
        return;
    }
    if (Field* field = lookup.FindField(name)) {
        node->MemberType = MemberAccessNode::FieldMember;
        node->AccessOperand.Kind = OperandKind::Field;
        node->ResultType = field->PropertyType;
        node->AccessedProperty = field;
        node->Io = ExpressionNode::Read | ExpressionNode::Write;
        return;
    }
    Property* property = lookup.GetterSetter(name);
    if (property == nullptr) property = FindExtensionGetterSetter(lookup, name);
    if (property != nullptr) {
        node->MemberType = MemberAccessNode::GetterSetterMember;
        node->AccessOperand.Kind = OperandKind::Property;
        node->AccessedProperty = property;
        // A property that can be written has its type even without a getter, so that it can be
        // assigned to.
        node->Io = (property->Get != nullptr ? ExpressionNode::Read : 0) |
                   (property->Set != nullptr ? ExpressionNode::Write : 0);
        node->ResultType = node->Io != 0 ? property->PropertyType : Core::GetVoidType();
        return;
    }
    const Vorn::Array<Function*>* overloads = lookup.Functions(name);
    if (overloads == nullptr || overloads->Size() == 0) overloads = FindExtensionFunctions(lookup, name);
    if (overloads == nullptr || overloads->Size() == 0) {
        RaiseError(node, ErrorCode::MemberNotFound, name.Data());
        return;
    }
    node->MemberType = MemberAccessNode::FunctionMembers;
    node->AccessOperand.Kind = OperandKind::Local;
    node->Io = ExpressionNode::Read;
    node->OverloadedFunctions = overloads;
    if (overloads->Size() == 1) {
        node->AccessedFunction = *(*overloads)[0];
        node->ResultType = node->AccessedFunction->FunctionType;
        return;
    }
    node->ResultType = Core::GetInstance().OverloadedMethodsType;
    // A call chooses among the overloads by its arguments; nothing else can.
    auto* call = NodeCast<FunctionCallNode>(node->Parent);
    if (call == nullptr || call->LeftOperand != node)
        RaiseError(node, ErrorCode::OverloadedFunctionUsedAsValue, name.Data());
}

// Library by library, the searched type and then each of its base types (for a ref type, those
// of the referenced type).
Property* TypeChecker::FindExtensionGetterSetter(const MemberLookup& lookup, const String& name) const {
    BoundType* firstBase = nullptr;
    if (auto* reference = KindCast<IndirectionType>(lookup.Searched))
        firstBase = reference->ReferencedType->BaseType;
    else if (auto* bound = KindCast<BoundType>(lookup.Searched))
        firstBase = bound->BaseType;
    for (Library* library : SearchList) {
        const Library::ExtensionPropertyMap& extensions =
            lookup.IsStatic ? library->StaticExtensionProperties : library->InstanceExtensionProperties;
        auto find = [&extensions, &name](const Type* extended) -> Property* {
            const auto* properties = extensions.FindPair(extended->Hash());
            Property* property = properties != nullptr ? properties->value.FindValue(name, nullptr) : nullptr;
            // Filed under the identity, which a type of another name may share.
            return property != nullptr && IsSame(property->Owner, extended) ? property : nullptr;
        };
        if (extensions.Count() == 0) continue;
        if (Property* property = find(lookup.Searched)) return property;
        for (BoundType* base = firstBase; base != nullptr; base = base->BaseType)
            if (Property* property = find(base)) return property;
    }
    return nullptr;
}

// Extension functions are found on the searched type itself only; the first library that has
// the name decides.
const Vorn::Array<Function*>* TypeChecker::FindExtensionFunctions(const MemberLookup& lookup,
                                                                  const String& name) const {
    for (Library* library : SearchList) {
        const Library::ExtensionFunctionMap& extensions =
            lookup.IsStatic ? library->StaticExtensionFunctions : library->InstanceExtensionFunctions;
        if (const auto* functions = extensions.FindPair(lookup.Searched->Hash()))
            if (const auto* overloads = functions->value.FindPair(name))
                return ExtendsOnly(overloads->value, lookup.Searched) ? &overloads->value : nullptr;
    }
    return nullptr;
}

}  // namespace Mivra
