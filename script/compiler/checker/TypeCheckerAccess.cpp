#include <algorithm>

#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"

namespace Mivra {

void TypeChecker::CheckClass(SyntaxNode** slot, CheckerContext& context) {
    auto* node = static_cast<ClassNode*>(*slot);
    CheckedOwner = node->Type;
    context.Classes.PushBack(node->Type);
    CheckChildren(node, node->GetSyntaxClass(), context);
    context.Classes.PopBack();
    CheckedOwner = nullptr;
    auto isMisused = [this](const ExpressionNode* expression) { return IsMisused(expression); };
    if (!NameWhileChecking || Errors->WasError ||
        std::any_of(CheckedExpressions.begin(), CheckedExpressions.end(), isMisused))
        FinishCheckedNodes(node, node->Type, nullptr);
    CheckedExpressions.Clear();
}

// An enum has no code; only the arguments of its attributes are expressions.
void TypeChecker::CheckEnum(SyntaxNode** slot, CheckerContext&) { FinishCheckedNodes(*slot, nullptr, nullptr); }

// The nodes of functions are named first, before their children; the access of an expression
// is looked at after its children.
void TypeChecker::FinishCheckedNodes(SyntaxNode* node, const BoundType* owner, const GenericFunctionNode* function) {
    const SyntaxClass& nodeClass = node->GetSyntaxClass();
    if (nodeClass.IsA<GenericFunctionNode>()) function = static_cast<const GenericFunctionNode*>(node);
    if (function != nullptr) NameLocation(node->Location, owner, function->DefinedFunction);
    auto finish = [this, owner, function](SyntaxNode* child) { FinishCheckedNodes(child, owner, function); };
    ForEachChild(*node, nodeClass, finish);
    if (nodeClass.IsA<ExpressionNode>()) CollectAccessError(static_cast<const ExpressionNode*>(node));
}

// An expression is used only in the ways it allows.
bool TypeChecker::IsMisused(const ExpressionNode* node) const {
    return (node->IoUsage & ~node->Io & (ExpressionNode::Read | ExpressionNode::Write)) != 0;
}

void TypeChecker::CollectAccessError(const ExpressionNode* node) {
    if ((node->IoUsage & ExpressionNode::Read) != 0 && (node->Io & ExpressionNode::Read) == 0)
        AccessErrors.PushBack({node, ErrorCode::ReadingFromAWriteOnlyValue});
    else if ((node->IoUsage & ExpressionNode::Write) != 0 && (node->Io & ExpressionNode::Write) == 0)
        AccessErrors.PushBack({node, ErrorCode::WritingToAReadOnlyValue});
}

void TypeChecker::NameFunctionLocations(SyntaxNode* node, const Function* function) {
    NameLocation(node->Location, CheckedOwner, function);
    auto name = [this, function](SyntaxNode* child) { NameFunctionLocations(child, function); };
    ForEachChild(*node, node->GetSyntaxClass(), name);
}

// In tree order; a sink that is not tolerant takes only the first.
void TypeChecker::ReportAccessErrors() {
    for (const AccessError& error : AccessErrors) {
        if (Errors->WasError) return;
        RaiseError(error.Node, error.Code);
    }
}

}  // namespace Mivra
