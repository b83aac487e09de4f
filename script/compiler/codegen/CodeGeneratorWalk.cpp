/*
 * Drives code generation by recursive descent over slots, that is, pointers to the place that
 * holds a node, so a handler gets the place and not just the node. A switch on the class index
 * picks the handler, and from there the subtree is the handler's affair: the walk itself goes no
 * deeper. A class without a case falls to WalkChildrenIn, which applies the same pass to the child
 * slots. RunPropertyWritePass descends in the same way, but acts only at member accesses.
 */
#include "script/compiler/codegen/CodeGenerator.hpp"

#include "script/compiler/syntax/SyntaxClassDispatch.hpp"

// The generator's two passes over the tree: each dispatches a node by its syntax class to the
// pass's handler of that class, or else goes on with the node's children.

namespace Mivra {

// The pass is a member pointer, so both passes share this one descent. The caller hands over the
// class it has already looked up for its own switch.
void CodeGenerator::WalkChildrenIn(Pass pass, SyntaxNode& node, const SyntaxClass& nodeClass, CheckerContext& context) {
    // A child slot may hold null: both passes return at once on a null node, so no check is needed
    // here.
    auto visit = [&](SyntaxNode** slot) { (this->*pass)(slot, context); };
    ForEachChildSlot(node, nodeClass, visit);
}

void CodeGenerator::Walk(SyntaxNode** slot, CheckerContext& context) {
    SyntaxNode* node = *slot;
    if (node == nullptr) return;
    const SyntaxClass& nodeClass = node->GetSyntaxClass();
    // The class's Index is read as a SyntaxClassId, so the two numberings must agree, or nodes
    // would reach the wrong handler.
    switch (static_cast<SyntaxClassId>(nodeClass.Index)) {
    case SyntaxClassId::ClassNode: return GenerateClass(slot, context);
    case SyntaxClassId::FunctionNode:
        // Only plain functions take this extra step, and it comes before any of their code is
        // generated; constructors and destructors go straight to GenerateFunction.
        ReserveReturnSpace(slot, context);
        return GenerateFunction(slot, context);
    case SyntaxClassId::ConstructorNode:
    case SyntaxClassId::DestructorNode: return GenerateFunction(slot, context);
    case SyntaxClassId::EnumValueNode: return BindEnumValue(slot, context);
    case SyntaxClassId::SendsEventNode: return BindSentEvent(slot, context);
    case SyntaxClassId::InitializerNode: return GenerateInitializer(slot, context);
    case SyntaxClassId::ParameterNode: return GenerateParameter(slot, context);
    case SyntaxClassId::LocalVariableNode: return GenerateLocalVariable(slot, context);
    case SyntaxClassId::DebugBreakNode: return GenerateDebugBreak(slot, context);
    case SyntaxClassId::MemberVariableNode: return GenerateMemberVariable(slot, context);
    case SyntaxClassId::TimeoutNode: return GenerateTimeout(slot, context);
    case SyntaxClassId::IfRootNode: return GenerateIf(slot, context);
    case SyntaxClassId::WhileNode: return GenerateWhile(slot, context);
    case SyntaxClassId::DoWhileNode: return GenerateDoWhile(slot, context);
    case SyntaxClassId::ForNode:
    case SyntaxClassId::ForEachNode: return GenerateFor(slot, context);
    case SyntaxClassId::LoopNode: return GenerateLoop(slot, context);
    case SyntaxClassId::ScopeNode: return GenerateScope(slot, context);
    case SyntaxClassId::BinaryOperatorNode: return GenerateBinaryOperator(slot, context);
    case SyntaxClassId::UnaryOperatorNode: return GenerateUnaryOperator(slot, context);
    case SyntaxClassId::PropertyDelegateOperatorNode: return GeneratePropertyDelegate(slot, context);
    case SyntaxClassId::MemberAccessNode:
    case SyntaxClassId::TypeMemberAccessNode: return GenerateMemberAccess(slot, context);
    case SyntaxClassId::TypeCastNode: return GenerateTypeCast(slot, context);
    case SyntaxClassId::TypeIdNode: return GenerateTypeId(slot, context);
    case SyntaxClassId::LocalVariableReferenceNode: return GenerateLocalVariableReference(slot, context);
    case SyntaxClassId::ReturnNode: return GenerateReturn(slot, context);
    case SyntaxClassId::FunctionCallNode: return GenerateFunctionCall(slot, context);
    case SyntaxClassId::ValueNode: return GenerateValue(slot, context);
    case SyntaxClassId::StringInterpolantNode: return GenerateStringInterpolant(slot, context);
    case SyntaxClassId::DeleteNode: return GenerateDelete(slot, context);
    case SyntaxClassId::ThrowNode: return GenerateThrow(slot, context);
    case SyntaxClassId::CreationCallNode: return GenerateCreationCall(slot, context);
    case SyntaxClassId::CreationInitializerNode: return GenerateCreationInitializer(slot, context);
    case SyntaxClassId::UnnamedOperandNode: return GenerateUnnamedOperand(slot, context);
    case SyntaxClassId::BreakNode: return GenerateBreak(slot, context);
    case SyntaxClassId::ContinueNode: return GenerateContinue(slot, context);
    // Attributes describe declarations and produce no code.
    case SyntaxClassId::AttributeNode: return;
    // A class with no case emits nothing itself, yet its children are still generated. A newly
    // added class that needs code of its own therefore passes through here without an error until
    // it gets a case.
    default: return WalkChildrenIn(&CodeGenerator::Walk, *node, nodeClass, context);
    }
}

// The setter calls after a property was written.
void CodeGenerator::RunPropertyWritePass(SyntaxNode** slot, CheckerContext& context) {
    SyntaxNode* node = *slot;
    if (node == nullptr) return;
    const SyntaxClass& nodeClass = node->GetSyntaxClass();
    switch (static_cast<SyntaxClassId>(nodeClass.Index)) {
    case SyntaxClassId::MemberAccessNode:
    case SyntaxClassId::TypeMemberAccessNode: return CallPropertySetter(slot, context);
    // Names and literals have no children.
    case SyntaxClassId::ValueNode:
    case SyntaxClassId::LocalVariableReferenceNode: return;
    // Passes itself on, not Walk, which would generate the children's code instead of looking in
    // them for properties to set.
    default: return WalkChildrenIn(&CodeGenerator::RunPropertyWritePass, *node, nodeClass, context);
    }
}

}  // namespace Mivra
