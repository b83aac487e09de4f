#pragma once

namespace Mivra {

// Every class of the syntax tree, in the order the Syntax library registers them, as
// X(class, base, role), base void for none. The role says what the class answers:
// - Abstract: never created by itself; objects of derived classes answer their own types.
// - Node, Type: created; answers its own bound type and copies itself as a node or a syntax type;
//   a node also answers its own syntax class.
// - SizeOnly: registered for its size alone; no object of it is ever made.
#define MIVRA_SYNTAX_CLASS_LIST(X) \
    X(SyntaxType, void, Abstract) \
    X(AnySyntaxType, SyntaxType, Type) \
    X(IndirectionSyntaxType, SyntaxType, Type) \
    X(BoundSyntaxType, SyntaxType, Type) \
    X(DelegateSyntaxType, SyntaxType, Type) \
    X(SyntaxNode, void, Abstract) \
    X(RootNode, SyntaxNode, Node) \
    X(AttributeNode, SyntaxNode, Node) \
    X(StatementNode, SyntaxNode, Abstract) \
    X(ExpressionNode, StatementNode, Abstract) \
    X(UnnamedOperandNode, ExpressionNode, Node) \
    X(BinaryOperatorNode, ExpressionNode, Node) \
    X(UnaryOperatorNode, ExpressionNode, Node) \
    X(PropertyDelegateOperatorNode, UnaryOperatorNode, Node) \
    X(TypeCastNode, ExpressionNode, Node) \
    X(PostExpressionNode, ExpressionNode, Abstract) \
    X(IndexerCallNode, PostExpressionNode, Node) \
    X(FunctionCallNode, PostExpressionNode, Node) \
    X(MemberAccessNode, PostExpressionNode, Node) \
    X(TypeMemberAccessNode, MemberAccessNode, Node) \
    X(CreationCallNode, ExpressionNode, Node) \
    X(CreationInitializerNode, PostExpressionNode, Node) \
    X(CreationMemberInitializerNode, SyntaxNode, Node) \
    X(CreationAddInitializerNode, SyntaxNode, Node) \
    X(VariableNode, StatementNode, Abstract) \
    X(LocalVariableNode, VariableNode, Node) \
    X(ParameterNode, LocalVariableNode, Node) \
    X(MemberVariableNode, VariableNode, Node) \
    X(ValueNode, ExpressionNode, Node) \
    X(StringInterpolantNode, ExpressionNode, Node) \
    X(DeleteNode, StatementNode, Node) \
    X(ReturnNode, StatementNode, Node) \
    X(ScopeNode, StatementNode, Node) \
    X(TimeoutNode, ScopeNode, Node) \
    X(IfNode, ScopeNode, Node) \
    X(IfRootNode, StatementNode, Node) \
    X(SendsEventNode, SyntaxNode, Node) \
    X(BreakNode, StatementNode, Node) \
    X(DebugBreakNode, StatementNode, Node) \
    X(ContinueNode, StatementNode, Node) \
    X(LoopScopeNode, ScopeNode, Abstract) \
    X(ConditionalLoopNode, LoopScopeNode, Abstract) \
    X(WhileNode, ConditionalLoopNode, Node) \
    X(DoWhileNode, ConditionalLoopNode, Node) \
    X(ForNode, ConditionalLoopNode, Node) \
    X(ForEachNode, ForNode, Node) \
    X(LoopNode, LoopScopeNode, Node) \
    X(GenericFunctionNode, ScopeNode, Abstract) \
    X(FunctionNode, GenericFunctionNode, Node) \
    X(InitializerNode, ExpressionNode, Node) \
    X(ConstructorNode, GenericFunctionNode, Node) \
    X(DestructorNode, GenericFunctionNode, Node) \
    X(ClassNode, SyntaxNode, Node) \
    X(TypeDefineNode, SyntaxNode, SizeOnly) \
    X(LocalVariableReferenceNode, ValueNode, Node) \
    X(ThrowNode, StatementNode, Node) \
    X(TypeIdNode, ExpressionNode, Node) \
    X(EnumValueNode, SyntaxNode, Node) \
    X(EnumNode, SyntaxNode, Node)

#define MIVRA_DECLARE_SYNTAX_CLASS(name, base, role) class name;
MIVRA_SYNTAX_CLASS_LIST(MIVRA_DECLARE_SYNTAX_CLASS)
#undef MIVRA_DECLARE_SYNTAX_CLASS

}  // namespace Mivra
