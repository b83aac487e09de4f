/*
 * Checks the code of a parsed tree by one recursive walk. CheckBodies hands the root to CheckNode,
 * which picks a handler by the node's class; handlers come back through CheckNode or CheckChildren
 * for what lies below. Nodes travel as slots, so that InsertImplicitCast can put a cast in the
 * place of an expression. Once Errors->WasError is set, nodes not yet entered are skipped. The
 * expressions met on the way gather in CheckedExpressions, which CheckClass reads and clears at
 * the end of a class.
 */
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/syntax/NodeArena.hpp"

namespace Mivra {

// The pass starts with empty class and function stacks; the implicit casts it adds come from
// the tree's arena like the parsed nodes.
bool TypeChecker::CheckBodies() {
    NodeArena::Scope arena(Root->Arena);
    // When this is false, CheckClass runs FinishCheckedNodes after each class; when true, only
    // after an error or a misused expression.
    NameWhileChecking = !Errors->TolerantMode;
    CheckerContext context;
    // A local copy serves as the root's slot, so a handler that replaced the root would not change
    // Root itself.
    SyntaxNode* rootSlot = Root;
    CheckNode(&rootSlot, context);
    return !Errors->WasError;
}

// Attribute arguments were checked when the attributes were applied. An indexer has no meaning
// the code generator could give it.
void TypeChecker::CheckNode(SyntaxNode** slot, CheckerContext& context) {
    SyntaxNode* node = *slot;
    // A slot can be empty: CollectClass leaves null where a template class stood.
    if (node == nullptr || Errors->WasError) return;
    const SyntaxClass& nodeClass = node->GetSyntaxClass();
    if (NamedBody != nullptr) NameBodyLocation(node->Location);
    // Only collected here, not tested: a parent such as CheckFunctionCall sets IoUsage on an
    // operand after this call has returned, so IsMisused has an answer only later.
    if (nodeClass.IsA<ExpressionNode>()) CheckedExpressions.PushBack(static_cast<ExpressionNode*>(node));
    // The index is that of the node's own class, so classes that share a handler need a case each.
    // A class without a case just has its children checked.
    switch (static_cast<SyntaxClassId>(nodeClass.Index)) {
    case SyntaxClassId::ClassNode: return CheckClass(slot, context);
    case SyntaxClassId::EnumNode: return CheckEnum(slot, context);
    case SyntaxClassId::ConstructorNode:
    case SyntaxClassId::DestructorNode:
    case SyntaxClassId::FunctionNode: return CheckFunction(slot, context);
    case SyntaxClassId::InitializerNode: return CheckInitializer(slot, context);
    case SyntaxClassId::ValueNode: return CheckValue(slot, context);
    case SyntaxClassId::StringInterpolantNode: return CheckStringInterpolant(slot, context);
    case SyntaxClassId::CreationCallNode: return CheckCreationCall(slot, context);
    case SyntaxClassId::CreationInitializerNode: return CheckCreationInitializer(slot, context);
    case SyntaxClassId::UnnamedOperandNode: return CheckUnnamedOperand(slot, context);
    case SyntaxClassId::TypeIdNode: return CheckTypeId(slot, context);
    case SyntaxClassId::TypeCastNode: return CheckTypeCast(slot, context);
    case SyntaxClassId::BinaryOperatorNode: return CheckBinaryOperator(slot, context);
    case SyntaxClassId::UnaryOperatorNode: return CheckUnaryOperator(slot, context);
    case SyntaxClassId::PropertyDelegateOperatorNode: return CheckPropertyDelegate(slot, context);
    case SyntaxClassId::FunctionCallNode: return CheckFunctionCall(slot, context);
    case SyntaxClassId::ReturnNode: return CheckReturn(slot, context);
    case SyntaxClassId::DeleteNode: return CheckDelete(slot, context);
    case SyntaxClassId::ThrowNode: return CheckThrow(slot, context);
    case SyntaxClassId::MemberVariableNode: return CheckMemberVariable(slot, context);
    case SyntaxClassId::LocalVariableNode: return DefineLocalVariable(slot, context);
    case SyntaxClassId::WhileNode:
    case SyntaxClassId::DoWhileNode: return CheckWhile(slot, context);
    case SyntaxClassId::ForNode:
    case SyntaxClassId::ForEachNode: return CheckFor(slot, context);
    case SyntaxClassId::LoopNode:
    case SyntaxClassId::ScopeNode:
    case SyntaxClassId::TimeoutNode: return CheckScope(slot, context);
    case SyntaxClassId::IfRootNode: return CheckIfRoot(slot, context);
    case SyntaxClassId::IfNode: return CheckIf(slot, context);
    case SyntaxClassId::BreakNode: return CheckBreak(slot, context);
    case SyntaxClassId::ContinueNode: return CheckContinue(slot, context);
    case SyntaxClassId::LocalVariableReferenceNode: return CheckLocalVariableReference(slot, context);
    case SyntaxClassId::MemberAccessNode: return CheckMemberAccess(slot, context);
    case SyntaxClassId::TypeMemberAccessNode: return CheckTypeMemberAccess(slot, context);
    case SyntaxClassId::AttributeNode: return;
    case SyntaxClassId::IndexerCallNode: return CheckIndexer(slot, context);
    default: return CheckChildren(node, nodeClass, context);
    }
}

void TypeChecker::CheckChildren(SyntaxNode* node, const SyntaxClass& nodeClass, CheckerContext& context) {
    // ChildSlots is one stack shared by all nesting levels. With 5 slots in it on entry and 3
    // children, this node owns 5 to 7; a nested call appends from 8 and cuts back to 8, so the
    // loop's bound still ends at this node's last child.
    const uint32_t base = ChildSlots.Size();
    nodeClass.AppendChildren(*node, ChildSlots);
    // Read by index: a nested check may move the array's block.
    for (uint32_t i = base; i < ChildSlots.Size() && !Errors->WasError; ++i) CheckNode(*ChildSlots[i], context);
    // Reached after an error too, so the caller finds the stack at the size it left.
    ChildSlots.SetCount(base);
}

}  // namespace Mivra
