#include <cstring>

#include "script/compiler/checker/NodeCast.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/operators/OperatorTables.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::String;
using Vorn::StringBuilder;

namespace {

// How closely an argument must fit its parameter in each pass of overload resolution.
enum MatchPass : int32_t {
    // The same type.
    ExactPass = 0,
    // A conversion that reuses the value unchanged, such as derived class to base class.
    FreeConversionPass = 1,
    // Any implicit conversion, also one that needs code, such as Integer to Real.
    ConversionPass = 2,
};

void Append(StringBuilder& builder, const String& text) { builder.Append(text.Data(), text.Size()); }

void Append(StringBuilder& builder, const char* text) {
    builder.Append(text, static_cast<uint32_t>(std::strlen(text)));
}

// "(", the argument types (each after its name and " : " in a named call), ")".
void AppendArgumentTypes(StringBuilder& builder, const FunctionCallNode* call) {
    Append(builder, "(");
    for (uint32_t i = 0; i < call->Arguments.Size(); ++i) {
        if (i != 0) Append(builder, ", ");
        if (call->IsNamed) {
            Append(builder, *call->ArgumentNames[i]);
            Append(builder, " : ");
        }
        Append(builder, call->Arguments[i]->ResultType->GetTypeName());
    }
    Append(builder, ")");
}

}  // namespace

// The callee and the arguments come first; then the call means a creation, a base class
// initializer, a member function (one of its overloads) or a delegate value.
void TypeChecker::CheckFunctionCall(SyntaxNode** slot, CheckerContext& context) {
    auto* call = static_cast<FunctionCallNode*>(*slot);
    call->Io = ExpressionNode::Read;
    CheckNode(call->LeftOperand.Slot(), context);
    call->LeftOperand->IoUsage = ExpressionNode::Read;
    if (Errors->WasError) return;
    for (uint32_t i = 0; i < call->Arguments.Size(); ++i) {
        CheckNode(call->Arguments.Slot(i), context);
        call->Arguments[i]->IoUsage = ExpressionNode::Read;
        if (Errors->WasError) return;
    }

    ExpressionNode* callee = call->LeftOperand;
    if (auto* creation = NodeCast<CreationCallNode>(callee)) {
        CheckCreationArguments(call, creation);
        return;
    }
    if (auto* initializer = NodeCast<InitializerNode>(callee)) {
        CheckBaseInitializerCall(call, initializer, context);
        return;
    }
    bool resolved = false;
    auto* access = NodeCast<MemberAccessNode>(callee);
    if (access != nullptr && access->MemberType == MemberAccessNode::FunctionMembers) {
        if (!ResolveOverload(*access->OverloadedFunctions, access->AccessedFunction, call)) {
            ReportUnresolvedOverloads(call->Location, *access->OverloadedFunctions, call);
            return;
        }
        resolved = true;
        callee->ResultType = access->AccessedFunction->FunctionType;
    }
    if (auto* delegate = KindCast<DelegateType>(callee->ResultType)) {
        if (!resolved && !MatchDelegateCall(delegate, call)) {
            ReportUnmatchedDelegate(call->Location, delegate, call);
            return;
        }
        call->ResultType = delegate->Return;
        return;
    }
    RaiseError(call, ErrorCode::FunctionCallOnNonCallableType);
}

// A type without constructors of its own uses those of its nearest base that has some; a script
// class without any is created without a constructor call.
void TypeChecker::CheckCreationArguments(FunctionCallNode* call, CreationCallNode* creation) {
    call->ResultType = creation->ResultType;
    auto* created = static_cast<BoundType*>(creation->CreatedType);
    const Vorn::Array<Function*>& constructors = *created->GetInheritedConstructors();
    if (constructors.Size() != 0) {
        if (!ResolveOverload(constructors, creation->ChosenConstructor, call))
            ReportUnresolvedOverloads(call->Location, constructors, call);
    } else if (created->IsNative != 0) {
        RaiseError(call, ErrorCode::NativeTypesRequireConstructors, created->Name.Data());
    } else if (call->Arguments.Size() != 0) {
        RaiseError(call, ErrorCode::NoArgumentConstructorsProvided, created->Name.Data());
    }
}

// "base" calls a constructor of the class's base. A "this" initializer, which would run another
// constructor of the same class, has no code the generator could give it.
void TypeChecker::CheckBaseInitializerCall(FunctionCallNode* call, InitializerNode* initializer,
                                           CheckerContext& context) {
    if (initializer->InitializerType != TokenId::Base) {
        RaiseError(call, ErrorCode::ThisInitializersNotSupported);
        return;
    }
    call->ResultType = Core::GetVoidType();
    BoundType* owner = *context.Classes[0];
    BoundType* base = owner->BaseType;
    if (base == nullptr) {
        RaiseError(call, ErrorCode::BaseClassInitializerRequiresBaseClassInheritance, owner->Name.Data());
        return;
    }
    const Vorn::Array<Function*>& constructors = *base->GetInheritedConstructors();
    if (constructors.Size() != 0) {
        if (ResolveOverload(constructors, initializer->ChosenConstructor, call))
            initializer->ResultType = initializer->ChosenConstructor->FunctionType;
        else
            ReportUnresolvedOverloads(call->Location, constructors, call);
    } else if (base->IsNative != 0) {
        RaiseError(call, ErrorCode::NativeTypesRequireConstructors, base->Name.Data());
    } else {
        RaiseError(call, ErrorCode::NoArgumentConstructorsProvided, base->Name.Data());
    }
}

// An exact match anywhere in the list beats a conversion earlier in it; within one pass the
// earliest match wins. Only a match of the conversion pass casts its arguments.
bool TypeChecker::ResolveOverload(const Vorn::Array<Function*>& overloads, Function*& chosen, FunctionCallNode* call) {
    for (int32_t pass = ExactPass; pass <= ConversionPass; ++pass) {
        for (Function* overload : overloads) {
            if (!MatchSignature(overload->FunctionType, call, pass)) continue;
            if (pass == ConversionPass) ApplyArgumentCasts(overload->FunctionType, call);
            chosen = overload;
            return true;
        }
    }
    return false;
}

bool TypeChecker::MatchDelegateCall(DelegateType* type, FunctionCallNode* call) {
    if (MatchSignature(type, call, ExactPass) || MatchSignature(type, call, FreeConversionPass)) return true;
    if (!MatchSignature(type, call, ConversionPass)) return false;
    ApplyArgumentCasts(type, call);
    return true;
}

// Arguments meet parameters by position, also in a named call, whose names need only be among
// the parameters' names.
bool TypeChecker::MatchSignature(const DelegateType* type, const FunctionCallNode* call, int32_t pass) const {
    const Vorn::Array<DelegateParameter>& parameters = type->Parameters;
    if (parameters.Size() != call->Arguments.Size()) return false;
    for (uint32_t i = 0; i < parameters.Size(); ++i) {
        const DelegateParameter& parameter = *parameters[i];
        if (call->IsNamed && call->ArgumentNames.FindIndex(parameter.Name) < 0) return false;
        Type* argument = call->Arguments[i]->ResultType;
        if (pass == ExactPass) {
            if (!IsSame(argument, parameter.ParameterType)) return false;
            continue;
        }
        // A type converts to itself implicitly and without code.
        if (argument == parameter.ParameterType) continue;
        CastOperatorInfo cast = Operators->GetCastOperator(argument, parameter.ParameterType);
        if (!cast.IsValid || !cast.CanBeImplicit || (pass == FreeConversionPass && cast.RequiresCode)) return false;
    }
    return true;
}

void TypeChecker::ApplyArgumentCasts(const DelegateType* type, FunctionCallNode* call) {
    for (uint32_t i = 0; i < call->Arguments.Size(); ++i)
        InsertImplicitCast(call->Arguments.Slot(i), type->Parameters[i]->ParameterType);
}

bool TypeChecker::InsertImplicitCast(SyntaxNode** slot, Type* target) {
    auto* expression = static_cast<ExpressionNode*>(*slot);
    // A type converts to itself implicitly and without code.
    if (expression->ResultType == target) return true;
    CastOperatorInfo cast = Operators->GetCastOperator(expression->ResultType, target);
    if (!cast.IsValid || !cast.CanBeImplicit) return false;
    if (!cast.RequiresCode) return true;
    auto* node = new TypeCastNode();
    node->Operand = expression;
    node->Code = CastCode(cast);
    node->Location = expression->Location;
    node->ResultType = target;
    node->Io = ExpressionNode::Read;
    node->IoUsage = expression->IoUsage;
    node->Parent = expression->Parent;
    expression->Parent = node;
    *slot = node;
    CheckedExpressions.PushBack(node);
    return true;
}

// The message lists the argument types given and then every candidate's signature, each on a
// line of its own.
void TypeChecker::ReportUnresolvedOverloads(const NodeLocation& location, const Vorn::Array<Function*>& overloads,
                                            const FunctionCallNode* call) {
    const String& name = (*overloads[0])->Name;
    StringBuilder arguments;
    Append(arguments, "\n\n  ");
    Append(arguments, name);
    AppendArgumentTypes(arguments, call);
    Append(arguments, "\n\n");
    StringBuilder choices;
    Append(choices, "\n");
    for (Function* overload : overloads) {
        Append(choices, "\n  ");
        Append(choices, name);
        overload->FunctionType->AppendSignature(choices);
    }
    String argumentsText = arguments.ToString();
    String choicesText = choices.ToString();
    Errors->Raise(Locate(location), ErrorCode::UnableToResolveFunction, name.Data(), argumentsText.Data(),
                  choicesText.Data());
}

void TypeChecker::ReportUnmatchedDelegate(const NodeLocation& location, const DelegateType* type,
                                          const FunctionCallNode* call) {
    StringBuilder arguments;
    Append(arguments, "\n\n  delegate");
    AppendArgumentTypes(arguments, call);
    Append(arguments, "\n\n");
    StringBuilder choices;
    Append(choices, "\n\n  delegate");
    type->AppendSignature(choices);
    String argumentsText = arguments.ToString();
    String choicesText = choices.ToString();
    Errors->Raise(Locate(location), ErrorCode::UnableToResolveFunction, "delegate", argumentsText.Data(),
                  choicesText.Data());
}

}  // namespace Mivra
