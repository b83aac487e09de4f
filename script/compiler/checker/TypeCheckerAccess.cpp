#include "script/compiler/checker/NodeCast.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"

namespace Mivra {

using Vorn::String;

void TypeChecker::CheckClass(SyntaxNode** slot, CheckerContext& context) {
    EnterClass(slot, context);
    if (!Errors->WasError) CollectAccessErrors(*slot);
}

// An enum has no code; only the arguments of its attributes are expressions.
void TypeChecker::CheckEnum(SyntaxNode** slot, CheckerContext&) { CollectAccessErrors(*slot); }

// Every expression below the node, after its children: used only in the ways it allows. A
// function of several overloads is a value only once a call chose one of them.
void TypeChecker::CollectAccessErrors(SyntaxNode* node) {
    const SyntaxClass& nodeClass = node->GetSyntaxClass();
    auto collect = [this](SyntaxNode* child) { CollectAccessErrors(child); };
    ForEachChild(*node, nodeClass, collect);
    if (!nodeClass.IsA<ExpressionNode>()) return;
    const auto* expression = static_cast<const ExpressionNode*>(node);
    if (expression->ResultType == OverloadedMethodsType)
        AccessErrors.PushBack({expression, ErrorCode::InternalError});
    else if ((expression->IoUsage & ExpressionNode::Read) != 0 && (expression->Io & ExpressionNode::Read) == 0)
        AccessErrors.PushBack({expression, ErrorCode::ReadingFromAWriteOnlyValue});
    else if ((expression->IoUsage & ExpressionNode::Write) != 0 && (expression->Io & ExpressionNode::Write) == 0)
        AccessErrors.PushBack({expression, ErrorCode::WritingToAReadOnlyValue});
}

// In tree order; a sink that is not tolerant takes only the first.
void TypeChecker::ReportAccessErrors() {
    for (const AccessError& error : AccessErrors) {
        if (Errors->WasError) return;
        if (error.Code != ErrorCode::InternalError) {
            RaiseError(error.Node, error.Code);
            continue;
        }
        const auto* access = NodeCast<MemberAccessNode>(error.Node);
        String name = access != nullptr ? access->Name : error.Node->ToString();
        String message =
            String::Format("The function '%s' has several overloads, and only a call can choose one.", name.Data());
        RaiseError(error.Node, ErrorCode::InternalError, message.Data());
    }
}

}  // namespace Mivra
