/*
 * Lets a test put together a syntax tree by hand and run the code generator on it. The constructor
 * makes the one class, StaticFunction adds functions to it, and the other helpers make nodes that
 * the caller links through arguments or Add. Operands must be finished first, because Local,
 * Binary, Unary and Call read the types of what they are given. Generate comes last: it sets the
 * parent pointers and passes the tree to the generator with the same builder that made the types,
 * functions and variables.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Token.hpp"
#include "script/compiler/codegen/CodeGenerator.hpp"
#include "script/compiler/operators/OperatorTables.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/Property.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"

namespace Mivra {

// Builds a small syntax tree of static functions of one script class "Program", annotated the
// way the type checker annotates it (types, variables, operator rows, chosen functions), so that
// the code generator can be run on it without source and a checker. Expressions are made
// bottom-up; statements are appended to the scope they belong to.
class AnnotatedTree {
public:
    // One declared parameter; its place in the list becomes its ParameterIndex, counted from 0.
    struct Parameter {
        const char* name;
        Type* type;
    };

    AnnotatedTree() {
        program = builder.CreateBoundType(Vorn::String("Program"), BoundType::ReferenceType, -1, 0);
        // Cleared by hand because the functions of Program run through ExecuteScriptFunction as
        // script code.
        program->IsNative = 0;
        programNode = tree.Root->Classes.PushBack(new ClassNode());
        programNode->Name = program->Name;
        programNode->Type = program;
        programNode->PreConstructor = builder.CreateRawFunction(program, Vorn::String("[PreConstructor]Program"),
                                                                ExecuteScriptFunction, {}, Void(), 0, {});
        // The type and its class node must name the same pre-constructor, so both are set from one
        // function.
        program->PreConstructor = programNode->PreConstructor;
    }

    static Core& core() { return Core::GetInstance(); }
    static Type* Void() { return Core::GetVoidType(); }

    // A static function of Program; a null return type returns nothing.
    FunctionNode* StaticFunction(const char* name, std::initializer_list<Parameter> parameters = {},
                           Type* returnType = nullptr) {
        // The parameters are walked twice: first for the signature that AddBoundFunction needs,
        // then for the variables, which can be created only once the function exists.
        ParameterList list;
        for (const Parameter& parameter : parameters)
            *list.PushBack() = {Vorn::String(parameter.name), parameter.type, 0};
        // AllPathsReturn is not worked out here; a test whose function returns on every path sets
        // it on the returned node.
        auto* node = programNode->Functions.PushBack(new FunctionNode());
        node->Name = Vorn::String(name);
        node->IsStatic = true;
        Type* returned = returnType != nullptr ? returnType : Void();
        node->DefinedFunction = builder.AddBoundFunction(program, node->Name, ExecuteScriptFunction, list, returned,
                                                         LibraryBuilder::StaticOption, {});
        node->Type = node->DefinedFunction->FunctionType;
        int32_t index = 0;
        for (const Parameter& parameter : parameters) {
            auto* parameterNode = node->Parameters.PushBack(new ParameterNode());
            parameterNode->Name = Vorn::String(parameter.name);
            parameterNode->ParameterIndex = index++;
            parameterNode->CreatedVariable = builder.CreateVariable(node->DefinedFunction, parameterNode->Name);
            // CreateVariable gets only the function and the name, so the type has to be set
            // separately.
            parameterNode->CreatedVariable->ResultType = parameter.type;
        }
        return node;
    }

    // The index follows the order of the list given to StaticFunction.
    static Variable* ParameterOf(FunctionNode* function, uint32_t index) {
        return function->Parameters[index]->CreatedVariable;
    }

    template <typename Statement>
    static Statement* Add(ScopeNode* scope, Statement* statement) {
        // A function, a loop, an if part or a plain block can be the scope. The statement is
        // handed back with its own type, so one line can both append it and keep it.
        scope->Statements.PushBack(statement);
        return statement;
    }

    // "var name = value" in the function; the variable is the node's CreatedVariable.
    LocalVariableNode* Local(FunctionNode* function, const char* name, ExpressionNode* value) {
        auto* node = new LocalVariableNode();
        node->Name = Vorn::String(name);
        node->InitialValue = value;
        node->CreatedVariable = builder.CreateVariable(function->DefinedFunction, node->Name);
        // The local takes the type of its value, so the value must already have its ResultType.
        // The node still has to be appended with Add.
        node->CreatedVariable->ResultType = value->ResultType;
        return node;
    }

    // The text is the source spelling, with quotes, escapes and suffix as written; turning it into
    // a value is left to the generator.
    ValueNode* Literal(TokenId id, const char* text) {
        auto* node = new ValueNode(MakeToken(id, text));
        node->Io = ExpressionNode::Read;
        node->ResultType = LiteralType(id);
        return node;
    }
    // A negative argument would put a minus sign into the literal's text; the tests write -1 as
    // Unary over Integer(1) instead.
    ValueNode* Integer(int32_t value) { return Literal(TokenId::IntegerLiteral, std::to_string(value).c_str()); }

    static LocalVariableReferenceNode* Reference(Variable* variable) {
        auto* node = new LocalVariableReferenceNode();
        node->AccessedVariable = variable;
        node->ResultType = variable->ResultType;
        // Io says what may be done with the variable, and both are possible. What is done with it
        // at this place is IoUsage, which the operator taking the node sets.
        node->Io = ExpressionNode::Read | ExpressionNode::Write;
        return node;
    }

    // The operator with the row that the operator tables give for the operand types.
    static BinaryOperatorNode* Binary(TokenId token, ExpressionNode* left, ExpressionNode* right) {
        auto* node = new BinaryOperatorNode();
        // The lookup needs both operand types, which is why the operands are made before the
        // operator.
        OperatorInfo row = OperatorTables::GetInstance().GetBinaryOperator(left->ResultType, right->ResultType, token,
                                                                           false);
        node->Operator = token;
        node->Code = OperatorCode(row);
        node->LeftOperand = left;
        node->RightOperand = right;
        node->ResultType = row.ResultType;
        // The row decides whether the left operand is read, written or both, as an assignment and
        // an addition differ in this; the right one is just read.
        left->IoUsage = row.Io;
        right->IoUsage = ExpressionNode::Read;
        return node;
    }

    static UnaryOperatorNode* Unary(TokenId token, ExpressionNode* operand) {
        auto* node = new UnaryOperatorNode();
        UnaryOperatorInfo row = OperatorTables::GetInstance().GetUnaryOperator(operand->ResultType, token);
        node->Operator = token;
        node->Code = OperatorCode(row);
        node->Operand = operand;
        node->ResultType = row.ResultType;
        // As in Binary, the operator's row sets the usage, so "++" and a minus can treat the same
        // kind of operand differently.
        operand->IoUsage = row.Io;
        return node;
    }

    // A static member of the type named through the type: a property or one function.
    static TypeMemberAccessNode* StaticProperty(Property* property, int32_t ioUsage) {
        auto* node = new TypeMemberAccessNode();
        node->MemberType = MemberAccessNode::GetterSetterMember;
        node->AccessedProperty = property;
        node->ResultType = property->PropertyType;
        // Binary replaces this usage when the node becomes its left operand, and so does Unary for
        // its operand.
        node->IoUsage = ioUsage;
        return node;
    }

    // A call of a static function through its type's name.
    static FunctionCallNode* Call(Function* callee, std::initializer_list<ExpressionNode*> arguments) {
        auto* access = new TypeMemberAccessNode();
        access->MemberType = MemberAccessNode::FunctionMembers;
        access->AccessedFunction = callee;
        // The access has the function's delegate type and the call has that type's Return, so a
        // call can be used as an operand or an initial value.
        access->ResultType = callee->FunctionType;
        auto* call = new FunctionCallNode();
        call->LeftOperand = access;
        for (ExpressionNode* argument : arguments) call->Arguments.PushBack(argument);
        call->ResultType = callee->FunctionType->Return;
        return call;
    }

    // Without a value this is a plain "return" for a Void function.
    static ReturnNode* Return(ExpressionNode* value = nullptr) {
        auto* node = new ReturnNode();
        node->ReturnValue = value;
        return node;
    }

    template <typename Loop>
    static Loop* ConditionalLoop(ExpressionNode* condition) {
        // The body starts empty; statements are added to the loop itself, which is a scope.
        auto* loop = new Loop();
        loop->Condition = condition;
        return loop;
    }

    // An if chain of the given parts; a part without condition is the final else.
    static IfRootNode* If(std::initializer_list<IfNode*> parts) {
        auto* root = new IfRootNode();
        for (IfNode* part : parts) root->IfParts.PushBack(part);
        return root;
    }
    static IfNode* Part(ExpressionNode* condition) {
        // The part is also the scope of its branch, so its statements are added to it, before or
        // after If puts it into a chain.
        auto* part = new IfNode();
        part->Condition = condition;
        return part;
    }

    template <typename Jump>
    static Jump* JumpOutOf(LoopScopeNode* loop) {
        // The jump is entered in the loop's own list here, but it must also be added to the scope
        // where it stands. A Jump type other than BreakNode counts as a continue.
        auto* jump = new Jump();
        if constexpr (std::is_same_v<Jump, BreakNode>)
            loop->Breaks.PushBack(jump);
        else
            loop->Continues.PushBack(jump);
        return jump;
    }

    // Runs the generator on the tree, which stays for the test to look at.
    LibraryRef Generate() {
        // The helpers link nodes downwards only. One pass from the root fills in the parents, so
        // statements may be added in any order before this call.
        FixParentPointers(tree.Root, nullptr);
        CodeGenerator generator(&errors);
        SyntaxNode* root = tree.Root;
        return generator.Generate(&root, builder);
    }

    CompilationErrors errors;
    // Declared before the tree, so that it is destroyed after the nodes that point to what it
    // made.
    LibraryBuilder builder{Vorn::String("Test")};
    SyntaxTree tree;
    BoundType* program;
    ClassNode* programNode;

private:
    static TokenCopy MakeToken(TokenId id, const char* text) {
        // Only Id and Text are filled in; the tree has no source text to take a position from.
        TokenCopy token;
        token.Id = id;
        token.Text = Vorn::String(text);
        return token;
    }

    static Type* LiteralType(TokenId id) {
        switch (id) {
        case TokenId::IntegerLiteral: return core().IntegerType;
        case TokenId::DoubleIntegerLiteral: return core().DoubleIntegerType;
        case TokenId::RealLiteral: return core().RealType;
        case TokenId::DoubleRealLiteral: return core().DoubleRealType;
        case TokenId::StringLiteral: return core().StringType;
        case TokenId::True:
        case TokenId::False: return core().BooleanType;
        // The null literal ends up here, and so would any token that is not a literal, without an
        // error.
        default: return Core::GetNullType();
        }
    }
};

}  // namespace Mivra
