/*
 * Checks the statements of a script function: locals, returns, throws, loops and conditions.
 * CheckBody shows the parameters and "this" as locals, pushes the function and hands the statement
 * list to CheckStatements, which sends each statement through CheckNode. Two pieces of shared
 * state carry the work: VisibleLocals, a stack that grows and shrinks with the scopes, and the
 * AllPathsReturn and HasDebugReturn flags, which returns, throws and complete "if" chains set on
 * the nearest scope and which CheckStatements and CheckBody read. Errors go to Errors, and the
 * steps that depend on a checked child look at WasError before they read its result type.
 */
#include "script/compiler/checker/NodeCast.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Variable.hpp"

namespace Mivra {

namespace {

bool IsVoid(const Type* type) { return IsSame(type, Core::GetVoidType()); }

// The innermost scope from the node up, the node itself included, learns that every path
// through it returns.
void MarkScopeReturns(SyntaxNode* node, bool isDebugReturn) {
    for (; node != nullptr; node = node->Parent) {
        if (auto* scope = NodeCast<ScopeNode>(node)) {
            scope->AllPathsReturn = true;
            // The debug mark is sticky: a plain return later in the same scope does not clear it,
            // so statements may go on following there.
            scope->HasDebugReturn = scope->HasDebugReturn || isDebugReturn;
            return;
        }
    }
}

// The count-th loop from the node up, within the node's function.
LoopScopeNode* FindEnclosingLoop(int32_t count, SyntaxNode* node) {
    for (; node != nullptr; node = node->Parent) {
        // Tested before the loop test, so the walk ends at the function and a loop outside it is
        // not found.
        if (NodeCast<GenericFunctionNode>(node) != nullptr) return nullptr;
        // The count drops only at loops, because the cast is tested first. With a count of 2 in a
        // doubly nested loop, the inner loop brings it to 1 and the outer to 0, so the outer is
        // returned. A count of 0 or less finds nothing.
        if (auto* loop = NodeCast<LoopScopeNode>(node); loop != nullptr && --count == 0) return loop;
    }
    return nullptr;
}

// The result points into the caller's text, so it holds only while that string lives unchanged. A
// message with two type names therefore needs two strings.
const char* TypeName(const Type* type, Vorn::String& text) {
    text = type->GetTypeName();
    return text.Data();
}

}  // namespace

void TypeChecker::CheckFunction(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<GenericFunctionNode*>(*slot);
    CheckedBody = node;
    if (NameWhileChecking) {
        NamedBody = node;
        NameLocation(node->Location, CheckedOwner, node->DefinedFunction);
    }
    // CheckBody reports failure through Errors and returns normally, so NamedBody and CheckedBody
    // are reset after a failed check too.
    CheckBody(node, context);
    NamedBody = nullptr;
    // The body's check reaches neither the parameters nor the attributes.
    if (NameWhileChecking) {
        for (ParameterNode* parameter : node->Parameters) NameFunctionLocations(parameter, node->DefinedFunction);
        for (AttributeNode* attribute : node->Attributes) NameFunctionLocations(attribute, node->DefinedFunction);
    }
    CheckedBody = nullptr;
}

void TypeChecker::CheckBody(GenericFunctionNode* node, CheckerContext& context) {
    Function* function = node->DefinedFunction;
    VisibleScope visible(*this, node);
    for (ParameterNode* parameter : node->Parameters)
        if (parameter->CreatedVariable != nullptr) ShowLocal(parameter->Name, parameter->CreatedVariable, node);
    // Runs after the parameters are shown, so the lookup sees them, and "this" is added only when
    // no visible local has that name already.
    if (function->This != nullptr && FindVisibleLocal(*ThisName) == nullptr) ShowLocal(*ThisName, function->This, node);
    // Must come before the statements: CheckReturn takes the expected return type from the last
    // function here, and DefineLocalVariable creates its variables in it.
    context.Functions.PushBack(function);
    CheckStatements(node, context);
    if (Errors->WasError) return;
    // The function node is itself a scope, so a return written directly in the body has marked it
    // by now. A return inside a "while" marks only the loop, and such a function still needs
    // another return after it. A void function may simply run off its end.
    if (!node->AllPathsReturn && !IsVoid(function->FunctionType->Return)) {
        RaiseError(node, ErrorCode::NotAllPathsReturn);
        return;
    }
    context.Functions.PopBack();
}

// Nothing may follow a return, a throw or an "if" whose every branch returns in the same
// statement list, unless a "debug return" took part.
void TypeChecker::CheckStatements(ScopeNode* scope, CheckerContext& context) {
    for (uint32_t i = 0; i < scope->Statements.Size(); ++i) {
        SyntaxNode** slot = scope->Statements.Slot(i);
        if (*slot == nullptr) continue;
        // Tested before each statement, so the error lands on the first one that cannot be
        // reached: in "return; a(); b();" that is "a();". Empty slots are skipped first and raise
        // nothing.
        if (scope->AllPathsReturn && !scope->HasDebugReturn) {
            RaiseError(*slot, ErrorCode::StatementsWillNotBeExecutedEarlyReturn);
            return;
        }
        CheckNode(slot, context);
        if (Errors->WasError) return;
        // The slot is read again because the check was given its address and may have put another
        // node there. An expression standing as a statement has its value used by nobody.
        if (auto* expression = NodeCast<ExpressionNode>(*slot)) expression->IoUsage = 0;
    }
}

// The entry keeps the address of the name, not a copy, so the name must outlive its scope's stay
// in VisibleLocals.
void TypeChecker::ShowLocal(const Vorn::String& name, Variable* variable, const ScopeNode* scope) {
    *VisibleLocals.PushBack() = {name.Hash(), &name, variable, scope};
}

// Scopes are left innermost first, so the scope's own locals are the last ones shown.
void TypeChecker::ForgetLocals(const ScopeNode* scope) {
    while (VisibleLocals.Size() != 0 && VisibleLocals.Back()->Scope == scope) VisibleLocals.PopBack();
}

// The hashes are compared first, which tells most names that differ apart without reading
// them.
Variable* TypeChecker::FindVisibleLocal(const Vorn::String& name) const {
    const uint32_t hash = name.Hash();
    // Walks from the last local shown back to the first, stepping down before reading because
    // end() lies one past the last entry.
    for (const VisibleLocal* local = VisibleLocals.end(); local != VisibleLocals.begin();) {
        --local;
        if (local->Hash == hash && *local->Name == name) return local->Local;
    }
    return nullptr;
}

// A name may not repeat one of the enclosing scopes, the function's parameters and "this"
// among them.
void TypeChecker::DefineLocalVariable(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<LocalVariableNode*>(*slot);
    // The value is walked before the variable is shown, so an initial value cannot find the
    // variable it initializes among the visible locals.
    if (!WalkInitialValue(node, context)) return;
    if (FindVisibleLocal(node->Name) != nullptr) {
        RaiseError(node, ErrorCode::DuplicateLocalVariableName, node->Name.Data());
        return;
    }
    Variable* variable = Builder->CreateVariable(*context.Functions.Back(), node->Name);
    ShowLocal(node->Name, variable, static_cast<ScopeNode*>(node->Parent));
    node->CreatedVariable = variable;
    // Without a written type the variable takes the type of its initial value, so such a node must
    // have one.
    if (node->ResultSyntaxType == nullptr) {
        variable->ResultType = node->InitialValue->ResultType;
        return;
    }
    variable->ResultType = ResolveSyntaxType(node->ResultSyntaxType, node->Location);
    // A type that failed to resolve comes back as the error type; stopping here avoids a second,
    // misleading mismatch message.
    if (Errors->WasError || node->InitialValue == nullptr) return;
    ConvertInitialValue(node, variable->ResultType);
}

// The initial value, when there is one, is read. False when walking it raised an error.
bool TypeChecker::WalkInitialValue(VariableNode* node, CheckerContext& context) {
    // True also when there is no value, so callers must test InitialValue again before converting
    // it.
    if (node->InitialValue == nullptr) return true;
    CheckNode(node->InitialValue.Slot(), context);
    if (Errors->WasError) return false;
    node->InitialValue->IoUsage = ExpressionNode::Read;
    return true;
}

// The initial value must take the declared type without a written cast.
bool TypeChecker::ConvertInitialValue(VariableNode* node, Type* declared) {
    // Read before the cast is tried, since InsertImplicitCast works on the slot and the message
    // has to name the type the value had before.
    Type* valueType = node->InitialValue->ResultType;
    if (InsertImplicitCast(node->InitialValue.Slot(), declared)) return true;
    Vorn::String declaredName, givenName;
    RaiseError(node, ErrorCode::VariableTypeMismatch, node->Name.Data(), TypeName(declared, declaredName),
               TypeName(valueType, givenName));
    return false;
}

// The initial value becomes code of the class's pre-constructor; it lies in no function.
void TypeChecker::CheckMemberVariable(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<MemberVariableNode*>(*slot);
    if (!WalkInitialValue(node, context)) return;
    // A member's type is PropertyType and is not inferred from the value. A failed conversion ends
    // the check before the accessors are reached.
    if (node->InitialValue != nullptr && !ConvertInitialValue(node, node->PropertyType)) return;
    CheckNode(node->Get.Slot(), context);
    CheckNode(node->Set.Slot(), context);
}

void TypeChecker::CheckReturn(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<ReturnNode*>(*slot);
    Type* returnType = (*context.Functions.Back())->FunctionType->Return;
    Vorn::String valueName, returnName;
    if (IsVoid(returnType)) {
        if (node->ReturnValue == nullptr) {
            MarkScopeReturns(node->Parent, node->IsDebugReturn);
            return;
        }
        // The value is refused in any case; it is checked first so that the message can name its
        // type, and an error inside the value is reported instead of this one.
        CheckNode(node->ReturnValue.Slot(), context);
        if (!Errors->WasError)
            RaiseError(node, ErrorCode::ReturnValueUnexpected, TypeName(node->ReturnValue->ResultType, valueName));
        return;
    }
    if (node->ReturnValue == nullptr) {
        RaiseError(node, ErrorCode::ReturnValueNotFound, TypeName(returnType, returnName));
        return;
    }
    CheckNode(node->ReturnValue.Slot(), context);
    if (Errors->WasError) return;
    node->ReturnValue->IoUsage = ExpressionNode::Read;
    Type* valueType = node->ReturnValue->ResultType;
    // Only a return whose value fits the return type marks the scope as returning.
    if (InsertImplicitCast(node->ReturnValue.Slot(), returnType))
        MarkScopeReturns(node->Parent, node->IsDebugReturn);
    else
        RaiseError(node, ErrorCode::ReturnTypeMismatch, TypeName(valueType, valueName),
                   TypeName(returnType, returnName));
}

void TypeChecker::CheckThrow(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<ThrowNode*>(*slot);
    CheckNode(node->Exception.Slot(), context);
    if (Errors->WasError) return;
    node->Exception->IoUsage = ExpressionNode::Read;
    auto* thrown = KindCast<BoundType>(node->Exception->ResultType);
    // A valid throw ends the path just as a return does, so a non-void function may end in one. It
    // does not count as a debug return, so on its own it lets no statement follow.
    if (thrown != nullptr && IsA(thrown, Core::GetInstance().ExceptionType))
        MarkScopeReturns(node->Parent, false);
    else
        RaiseError(node->Exception, ErrorCode::ThrowTypeMustDeriveFromException);
}

void TypeChecker::CheckDelete(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<DeleteNode*>(*slot);
    CheckNode(node->DeletedObject.Slot(), context);
    if (Errors->WasError) return;
    node->DeletedObject->IoUsage = ExpressionNode::Read;
    if (!Type::IsHandleType(node->DeletedObject->ResultType))
        RaiseError(node->DeletedObject, ErrorCode::DeletingNonReferenceType);
}

void TypeChecker::CheckBreak(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<BreakNode*>(*slot);
    // ScopeCount says how many loops to leave, with 1 meaning the nearest. The break is recorded
    // on the loop it leaves, which may be an outer one.
    if (LoopScopeNode* loop = FindEnclosingLoop(node->ScopeCount, node->Parent))
        loop->Breaks.PushBack(node);
    else
        RaiseError(node, ErrorCode::BreakLoopNotFound);
}

void TypeChecker::CheckContinue(SyntaxNode** slot, CheckerContext&) {
    auto* node = static_cast<ContinueNode*>(*slot);
    // Takes the nearest loop, unlike a break, which can name one further out.
    if (LoopScopeNode* loop = FindEnclosingLoop(1, node->Parent))
        loop->Continues.PushBack(node);
    else
        RaiseError(node, ErrorCode::ContinueLoopNotFound);
}

void TypeChecker::CheckWhile(SyntaxNode** slot, CheckerContext& context) {
    VisibleScope visible(*this, static_cast<ScopeNode*>(*slot));
    CheckConditionalLoop(static_cast<ConditionalLoopNode*>(*slot), context);
}

// A "foreach" defines its hidden range variable first. The value of the first part, when it is
// no variable, and of the iteration step is not used.
void TypeChecker::CheckFor(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<ForNode*>(*slot);
    VisibleScope visible(*this, node);
    CheckNode(node->RangeVariable.Slot(), context);
    if (Errors->WasError) return;
    if (node->ValueVariable != nullptr) {
        CheckNode(node->ValueVariable.Slot(), context);
    } else if (node->Initialization != nullptr) {
        CheckNode(node->Initialization.Slot(), context);
        node->Initialization->IoUsage = 0;
    }
    if (Errors->WasError) return;
    // The iteration step is checked before the body although it is written to run after it, so
    // locals defined in the body are not yet visible to it.
    CheckNode(node->Iterator.Slot(), context);
    if (Errors->WasError) return;
    node->Iterator->IoUsage = 0;
    CheckConditionalLoop(node, context);
}

// Opens no visible scope itself: CheckWhile and CheckFor do so first, the latter because its
// variables must be visible in the condition and body.
void TypeChecker::CheckConditionalLoop(ConditionalLoopNode* loop, CheckerContext& context) {
    if (CheckCondition(loop, loop->Condition, context)) CheckStatements(loop, context);
}

// A condition must become a Boolean without a written cast.
bool TypeChecker::CheckCondition(SyntaxNode* owner, Child<ExpressionNode>& condition, CheckerContext& context) {
    CheckNode(condition.Slot(), context);
    if (Errors->WasError) return false;
    // Set before the cast, while the slot still holds the checked expression.
    condition->IoUsage = ExpressionNode::Read;
    Type* type = condition->ResultType;
    if (InsertImplicitCast(condition.Slot(), CoreLibrary->BooleanType)) return true;
    Vorn::String name;
    RaiseError(owner, ErrorCode::ConditionMustBeABooleanType, TypeName(type, name));
    return false;
}

// A loop body that returns marks the loop itself, not the scope around it.
void TypeChecker::CheckScope(SyntaxNode** slot, CheckerContext& context) {
    VisibleScope visible(*this, static_cast<ScopeNode*>(*slot));
    CheckStatements(static_cast<ScopeNode*>(*slot), context);
}

// An "if" with a final "else" whose every part returns returns.
void TypeChecker::CheckIfRoot(SyntaxNode** slot, CheckerContext& context) {
    CheckList(static_cast<IfRootNode*>(*slot)->IfParts, context);
    if (Errors->WasError) return;
    auto* node = static_cast<IfRootNode*>(*slot);
    // A last part with a condition means there is no final "else": when no condition holds,
    // control passes on to the next statement, so nothing is marked.
    if (node->IfParts.Size() == 0 || node->IfParts[node->IfParts.Size() - 1]->Condition != nullptr) return;
    bool isDebugReturn = false;
    for (IfNode* part : node->IfParts) {
        if (!part->AllPathsReturn) return;
        // One debug return in any branch is enough to let statements follow the whole "if".
        isDebugReturn = isDebugReturn || part->HasDebugReturn;
    }
    MarkScopeReturns(node->Parent, isDebugReturn);
}

void TypeChecker::CheckIf(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<IfNode*>(*slot);
    // Each part has a scope of its own, so two branches may define locals of the same name.
    VisibleScope visible(*this, node);
    if (node->Condition != nullptr && !CheckCondition(node, node->Condition, context)) return;
    CheckStatements(node, context);
}

}  // namespace Mivra
