/*
 * Turns the tokens of statements into tree nodes by recursive descent. Statement tries the forms
 * that end with ";" and then those with a braced body, and each body comes back to it through
 * Statements, so the recursion follows the nesting of the source. A production that saves its
 * position gives its tokens back on return unless it accepts that position at the end. A null
 * result can mean that another form stands here or that an error was recorded, and the shared
 * error state tells the two apart. MakeAtStart locates a node at the innermost saved position, so
 * a node is made while its own production's position is the innermost.
 */
#include "script/compiler/parser/Parser.hpp"
#include "script/compiler/parser/SynthesizedNodes.hpp"

namespace Mivra {

using Vorn::String;

// A free statement ends with ";"; a scoped statement ends with its own "}".
Owned<StatementNode> Parser::Statement() {
    // Each statement inside another one's body costs a level, which bounds the recursion through
    // Statements.
    NestingGuard nesting(*this);
    if (!nesting.Deepen()) return nullptr;
    SavedPosition position(*this);
    Owned<StatementNode> statement = FreeStatement();
    if (statement) {
        if (!Expect(TokenId::StatementSeparator, ErrorCode::StatementSeparatorNotFound)) return nullptr;
    } else {
        // A free statement that failed on an error also arrives here. That is harmless to the
        // parse, because a keyword such as "return" matches no scoped form and the result stays
        // null.
        statement = ScopedStatement();
        if (!statement) return nullptr;
    }
    // LocalVariable takes the attributes that it reads, so any still pending here stood before
    // another kind of statement, as in "[A] return;".
    RejectPendingAttributes();
    position.Accept();
    return statement;
}

// Appends statements until one cannot be read, after whatever the scope already holds. The loop
// stops in the same way at the closing brace and at a failed statement, so the callers check for
// the end of the scope next.
void Parser::Statements(ScopeNode& scope) {
    while (Owned<StatementNode> statement = Statement()) scope.Statements.PushBack(Adopt(scope, std::move(statement)));
    // Attributes with nothing after them, as in "[A] }", make Statement return null before its own
    // check, so they are caught here.
    RejectPendingAttributes();
}

// The statements are tried in turn, each only where its first token stands; attributes may
// stand before a local variable.
Owned<StatementNode> Parser::FreeStatement() {
    TokenId first = Current().Id;
    if (first == TokenId::BeginIndex || first == TokenId::Variable) {
        if (Owned<StatementNode> statement = LocalVariable(true)) return statement;
        // LocalVariable does not give back the attributes that it has read, so after "[A] return"
        // the current token is now "return" and the tests below need the new one.
        first = Current().Id;
    }
    // "debug" starts both "debug return" and "debug break". For the latter, Return gives "debug"
    // back without an error and the DebugBreak test below gets its turn.
    if (first == TokenId::Debug || first == TokenId::Return) {
        if (Owned<StatementNode> statement = Return()) return statement;
    }
    if (first == TokenId::Delete) {
        if (Owned<StatementNode> statement = Delete()) return statement;
    }
    if (first == TokenId::Break) {
        if (Owned<StatementNode> statement = Break()) return statement;
    }
    if (first == TokenId::Debug) {
        if (Owned<StatementNode> statement = DebugBreak()) return statement;
    }
    if (first == TokenId::Continue) {
        if (Owned<StatementNode> statement = Continue()) return statement;
    }
    if (first == TokenId::Throw) {
        if (Owned<StatementNode> statement = Throw()) return statement;
    }
    if (!ExpressionMayStart(first)) return nullptr;
    Owned<ExpressionNode> expression = Expression();
    // Only the outermost node is marked: for "a = b" that is the assignment, not its operands.
    if (expression) expression->IsUsedAsStatement = true;
    return expression;
}

// Each statement starts with its own keyword.
Owned<StatementNode> Parser::ScopedStatement() {
    switch (Current().Id) {
    case TokenId::If:
        return If();
    case TokenId::For:
        return For();
    case TokenId::ForEach:
        return ForEach();
    case TokenId::While:
        return While();
    case TokenId::Do:
        return DoWhile();
    case TokenId::Loop:
        return BracedStatement<LoopNode>(TokenId::Loop, ErrorCode::LoopBodyNotFound, ErrorCode::LoopBodyNotComplete);
    case TokenId::Scope:
        return BracedStatement<ScopeNode>(TokenId::Scope, ErrorCode::ScopeBodyNotFound,
                                          ErrorCode::ScopeBodyNotComplete);
    case TokenId::Timeout:
        return Timeout();
    default:
        return nullptr;
    }
}

// The variable of a "foreach" needs no initial value: the loop gives it one.
Owned<LocalVariableNode> Parser::LocalVariable(bool initializerRequired) {
    // The attributes are read before the position is saved. The node is therefore located at the
    // variable keyword and not at the "[", and when no variable follows, the attributes stay
    // consumed and pending for the caller to deal with.
    Attributes();
    if (Errors->WasError) return nullptr;
    SavedPosition position(*this);
    if (!Accept({TokenId::Variable})) return nullptr;
    Owned<LocalVariableNode> node = MakeAtStart<LocalVariableNode>();
    // Taking the attributes off the pending list is what keeps Statement from rejecting them. The
    // static check reads the node's own list, so it has to come after this.
    TakePendingAttributes(node->Attributes, nullptr);
    node->IsStatic = HasStaticAttribute(node->Attributes);

    const Token* name = nullptr;
    if (!ExpectToken(TokenId::LowerIdentifier, &name, ErrorCode::VariableNameNotFound)) return nullptr;
    node->Name = name->Text();
    if (!OptionalType(node->ResultSyntaxType, ErrorCode::VariableTypeNotFound, node->Name)) return nullptr;
    if (initializerRequired) {
        if (!Expect(TokenId::Assignment, ErrorCode::VariableMustBeInitialized, node->Name)) return nullptr;
        // Adopt passes a null expression through, so testing the field afterwards is enough to
        // catch a missing value.
        node->InitialValue = Adopt(*node, RequiredExpression(ErrorCode::VariableInitialValueNotFound, node->Name));
        if (node->InitialValue == nullptr) return nullptr;
    }
    StampEnd(*node);
    position.Accept();
    return node;
}

// The value is optional, so it is read with Expression and not RequiredExpression: "return;"
// leaves ReturnValue null and is still a complete statement.
Owned<ReturnNode> Parser::Return() {
    SavedPosition position(*this);
    bool isDebugReturn = Accept({TokenId::Debug});
    if (!Accept({TokenId::Return})) return nullptr;
    Owned<ReturnNode> node = MakeAtStart<ReturnNode>();
    node->IsDebugReturn = isDebugReturn;
    node->ReturnValue = Adopt(*node, Expression());
    StampEnd(*node);
    position.Accept();
    return node;
}

Owned<DeleteNode> Parser::Delete() {
    SavedPosition position(*this);
    if (!Accept({TokenId::Delete})) return nullptr;
    Owned<ExpressionNode> deleted = Expression();
    if (!deleted) return nullptr;
    // Although the operand has been read by now, the node is located at the "delete" keyword,
    // since the operand's own saved positions are gone.
    Owned<DeleteNode> node = MakeAtStart<DeleteNode>();
    node->DeletedObject = Adopt(*node, std::move(deleted));
    StampEnd(*node);
    position.Accept();
    return node;
}

// An integer literal after the keyword sets ScopeCount, so "break 2;" stores 2 and "break 0;" is
// an error. Without a literal, ScopeCount keeps the value that the node was created with.
Owned<BreakNode> Parser::Break() {
    SavedPosition position(*this);
    if (!Accept({TokenId::Break})) return nullptr;
    Owned<BreakNode> node = MakeAtStart<BreakNode>();
    const Token* count = nullptr;
    if (AcceptOneOf({TokenId::IntegerLiteral}, &count)) {
        if (!ReadCount(*count, node->ScopeCount)) return nullptr;
        if (node->ScopeCount == 0) {
            ErrorAt(ErrorCode::BreakCountMustBeGreaterThanZero);
            return nullptr;
        }
    }
    StampEnd(*node);
    position.Accept();
    return node;
}

Owned<DebugBreakNode> Parser::DebugBreak() {
    SavedPosition position(*this);
    // Both tokens must follow each other; "debug" on its own is given back.
    if (!Accept({TokenId::Debug, TokenId::Break})) return nullptr;
    Owned<DebugBreakNode> node = MakeAtStart<DebugBreakNode>();
    StampEnd(*node);
    position.Accept();
    return node;
}

Owned<ContinueNode> Parser::Continue() {
    SavedPosition position(*this);
    if (!Accept({TokenId::Continue})) return nullptr;
    Owned<ContinueNode> node = MakeAtStart<ContinueNode>();
    StampEnd(*node);
    position.Accept();
    return node;
}

Owned<ThrowNode> Parser::Throw() {
    SavedPosition position(*this);
    if (!Accept({TokenId::Throw})) return nullptr;
    // Unlike a return value, the exception is mandatory, so "throw;" is an error.
    Owned<ExpressionNode> exception = RequiredExpression(ErrorCode::ThrowExceptionExpressionNotFound);
    if (!exception) return nullptr;
    Owned<ThrowNode> node = MakeAtStart<ThrowNode>();
    node->Exception = Adopt(*node, std::move(exception));
    StampEnd(*node);
    position.Accept();
    return node;
}

// The "if" part, then "else if" parts while each has a condition, and a final plain "else". The
// chain is read in a loop, so that a long chain does not nest the parse.
Owned<IfRootNode> Parser::If() {
    SavedPosition position(*this);
    Owned<ExpressionNode> condition = IfCondition();
    if (!condition) return nullptr;
    Owned<IfRootNode> root = MakeAtStart<IfRootNode>();
    // For "if (a) {} else if (b) {} else {}" the first two parts return true and the last, having
    // no condition, returns false and ends the loop, which leaves three entries in IfParts.
    for (bool more = IfPart(std::move(condition), *root); more;) {
        // Saved anew for each round so that IfPart locates its node at this "else" and not at the
        // first "if".
        SavedPosition elsePosition(*this);
        if (!Accept({TokenId::Else})) break;
        // IfCondition gives null both for a plain "else" and for a broken condition. The error
        // state checked next separates them; without that check a broken condition could pass for
        // a plain "else".
        more = IfPart(IfCondition(), *root);
        if (Errors->WasError) break;
        elsePosition.Accept();
    }
    // IfPart returns false for a finished plain "else" as well as for a failure, so the loop's end
    // alone does not show that the chain is good.
    if (Errors->WasError) return nullptr;
    if (root->IfParts.Size() != 0) root->IfParts[0]->IsFirstPart = true;
    StampEnd(*root);
    position.Accept();
    return root;
}

// "if" and its parenthesised condition. It does not restore on failure; its callers do.
Owned<ExpressionNode> Parser::IfCondition() {
    // A missing "if" consumes nothing and records no error, which lets If treat the null result as
    // a plain "else". Every later failure goes through a call that is given an error code.
    if (!Accept({TokenId::If}) || !Expect(TokenId::BeginGroup, ErrorCode::IfConditionalExpressionNotFound))
        return nullptr;
    Owned<ExpressionNode> condition = RequiredExpression(ErrorCode::IfConditionalExpressionNotFound);
    if (!condition || !Expect(TokenId::EndGroup, ErrorCode::IfConditionalExpressionNotComplete)) return nullptr;
    return condition;
}

// One braced part, located at the "if" or "else" that the innermost saved position stands on.
// True when the part was added with a condition, so that an "else" may follow.
bool Parser::IfPart(Owned<ExpressionNode> condition, IfRootNode& root) {
    if (!Expect(TokenId::BeginScope, ErrorCode::IfBodyNotFound)) return false;
    Owned<IfNode> part = MakeAtStart<IfNode>();
    Statements(*part);
    if (!ExpectEndOfScope(ErrorCode::IfBodyNotComplete)) return false;
    // Must be read before the condition is moved into the part, after which the local pointer is
    // null.
    bool hasCondition = condition != nullptr;
    part->Condition = Adopt(*part, std::move(condition));
    StampEnd(*part);
    root.IfParts.PushBack(Adopt(root, std::move(part)));
    return hasCondition;
}

// The header needs all three of its parts, so "for (;;)" is an error. The first part is either a
// variable declaration or an expression, so of ValueVariable and Initialization exactly one is set
// in a finished node.
Owned<ForNode> Parser::For() {
    SavedPosition position(*this);
    if (!Accept({TokenId::For})) return nullptr;
    if (!Expect(TokenId::BeginGroup, ErrorCode::ForLoopExpressionsNotFound)) return nullptr;
    Owned<LocalVariableNode> variable = LocalVariable(true);
    Owned<ExpressionNode> initialization;
    if (!variable) {
        // Reached when no variable could be read. If a declaration was begun but failed, its
        // keyword starts no expression, so this fails too.
        initialization = RequiredExpression(ErrorCode::ForLoopExpressionsNotFound);
        if (!initialization) return nullptr;
    }
    if (!Expect(TokenId::StatementSeparator, ErrorCode::ForLoopExpressionsNotComplete)) return nullptr;
    Owned<ExpressionNode> condition = RequiredExpression(ErrorCode::ForLoopExpressionsNotFound);
    if (!condition || !Expect(TokenId::StatementSeparator, ErrorCode::ForLoopExpressionsNotComplete)) return nullptr;
    Owned<ExpressionNode> iterator = RequiredExpression(ErrorCode::ForLoopExpressionsNotFound);
    if (!iterator || !Expect(TokenId::EndGroup, ErrorCode::ForLoopExpressionsNotComplete) ||
        !Expect(TokenId::BeginScope, ErrorCode::ForLoopBodyNotFound))
        return nullptr;

    Owned<ForNode> node = MakeAtStart<ForNode>();
    // The header's nodes stay in local owners while the body is read, so they are freed if it
    // fails, and join the loop node only once the body is complete.
    Statements(*node);
    if (!ExpectEndOfScope(ErrorCode::ForLoopBodyNotComplete)) return nullptr;
    node->ValueVariable = Adopt(*node, std::move(variable));
    node->Initialization = Adopt(*node, std::move(initialization));
    node->Condition = Adopt(*node, std::move(condition));
    node->Iterator = Adopt(*node, std::move(iterator));
    StampEnd(*node);
    position.Accept();
    return node;
}

// "foreach (var name in range) { body }" becomes a for-loop over a hidden range variable:
//   var [nameRange] = range.All;  while [nameRange].IsNotEmpty:
//   { var name = [nameRange].Current; body }  then [nameRange].MoveNext()
Owned<ForEachNode> Parser::ForEach() {
    SavedPosition position(*this);
    if (!Accept({TokenId::ForEach})) return nullptr;
    if (!Expect(TokenId::BeginGroup, ErrorCode::ForLoopExpressionsNotFound)) return nullptr;
    // The variable comes back without an initial value; it gets one below, from the range's
    // current element.
    Owned<LocalVariableNode> variable = LocalVariable(false);
    if (!variable) {
        ErrorAt(ErrorCode::ForEachVariableDeclarationNotFound);
        return nullptr;
    }
    if (!Expect(TokenId::In, ErrorCode::ForEachInKeywordNotFound)) return nullptr;
    Owned<ExpressionNode> range = RequiredExpression(ErrorCode::ForEachRangeExpressionNotFound);
    if (!range || !Expect(TokenId::EndGroup, ErrorCode::ForLoopExpressionsNotComplete) ||
        !Expect(TokenId::BeginScope, ErrorCode::ForLoopBodyNotFound))
        return nullptr;

    Owned<ForEachNode> node = MakeAtStart<ForEachNode>();
    // Copies of the variable and the range as they were written. They must be made before the
    // rewriting below, which gives the variable an initial value and hands the range over to the
    // hidden variable.
    node->NonTraversedVariable = Clone(variable.get());
    node->NonTraversedRange = Clone(range.get());

    // Copied now because the range is released into the member access below, while the made-up
    // nodes still need its location.
    const NodeLocation location = range->Location.CopyWithinTree();
    // For a variable "item" the hidden variable is named "[itemRange]".
    String rangeName = String::Concatenate(Vorn::StringRange("["), variable->Name.All(), Vorn::StringRange("Range]"));
    Owned<LocalVariableNode> rangeVariable = MakeAt<LocalVariableNode>(location);
    rangeVariable->Name = rangeName;
    rangeVariable->InitialValue = Adopt(*rangeVariable, MakeMemberAccess(range.release(), String("All"), location));
    node->RangeVariable = Adopt(*node, std::move(rangeVariable));

    // A made-up identifier token, since a variable reference is built from a token and none in the
    // source names the hidden variable.
    TokenCopy rangeToken;
    rangeToken.Text = rangeName;
    rangeToken.Id = TokenId::LowerIdentifier;
    Owned<LocalVariableReferenceNode> reference(new LocalVariableReferenceNode(rangeToken));
    // The hidden variable is referred to in three places, and each needs a node of its own. The
    // first two get clones and MoveNext gets the original, so its release has to stay the last use
    // of the reference.
    node->Condition = Adopt(*node, MakeMemberAccess(Clone(reference.get()), String("IsNotEmpty"), location));
    Owned<FunctionCallNode> moveNext = MakeAt<FunctionCallNode>(location);
    variable->InitialValue = Adopt(*variable, MakeMemberAccess(Clone(reference.get()), String("Current"), location));
    moveNext->LeftOperand = Adopt(*moveNext, MakeMemberAccess(reference.release(), String("MoveNext"), location));
    node->Iterator = Adopt(*node, std::move(moveNext));
    // Added before the body is read, so that the declaration is the first statement of the scope
    // and each pass sets the variable before the written statements use it.
    node->Statements.PushBack(Adopt(*node, std::move(variable)));

    Statements(*node);
    if (!ExpectEndOfScope(ErrorCode::ForLoopBodyNotComplete)) return nullptr;
    StampEnd(*node);
    position.Accept();
    return node;
}

// The condition is read before the node exists and is attached after the body, so a failure in
// either frees what was read so far.
Owned<WhileNode> Parser::While() {
    SavedPosition position(*this);
    if (!Accept({TokenId::While})) return nullptr;
    if (!Expect(TokenId::BeginGroup, ErrorCode::WhileConditionalExpressionNotFound)) return nullptr;
    Owned<ExpressionNode> condition = RequiredExpression(ErrorCode::WhileConditionalExpressionNotFound);
    if (!condition || !Expect(TokenId::EndGroup, ErrorCode::WhileConditionalExpressionNotComplete) ||
        !Expect(TokenId::BeginScope, ErrorCode::WhileBodyNotFound))
        return nullptr;
    Owned<WhileNode> node = MakeAtStart<WhileNode>();
    Statements(*node);
    if (!ExpectEndOfScope(ErrorCode::WhileBodyNotComplete)) return nullptr;
    node->Condition = Adopt(*node, std::move(condition));
    StampEnd(*node);
    position.Accept();
    return node;
}

// No ";" follows the condition.
Owned<DoWhileNode> Parser::DoWhile() {
    SavedPosition position(*this);
    if (!Accept({TokenId::Do})) return nullptr;
    if (!Expect(TokenId::BeginScope, ErrorCode::DoWhileBodyNotFound)) return nullptr;
    Owned<DoWhileNode> node = MakeAtStart<DoWhileNode>();
    // The body is complete before the condition is read, so the condition is not among the scope's
    // statements.
    Statements(*node);
    if (!ExpectEndOfScope(ErrorCode::DoWhileBodyNotComplete) || !Accept({TokenId::While}) ||
        !Expect(TokenId::BeginGroup, ErrorCode::DoWhileConditionalExpressionNotFound))
        return nullptr;
    node->Condition = Adopt(*node, RequiredExpression(ErrorCode::DoWhileConditionalExpressionNotFound));
    if (node->Condition == nullptr || !Expect(TokenId::EndGroup, ErrorCode::DoWhileConditionalExpressionNotComplete))
        return nullptr;
    StampEnd(*node);
    position.Accept();
    return node;
}

// "loop" and "scope": a keyword and a braced body.
template <typename T>
Owned<T> Parser::BracedStatement(TokenId keyword, ErrorCode bodyNotFound, ErrorCode bodyNotComplete) {
    // T must be a ScopeNode or derive from it, because Statements fills the node as a scope.
    // ScopedStatement picks T and the matching error codes.
    SavedPosition position(*this);
    if (!Accept({keyword})) return nullptr;
    if (!Expect(TokenId::BeginScope, bodyNotFound)) return nullptr;
    Owned<T> node = MakeAtStart<T>();
    Statements(*node);
    if (!ExpectEndOfScope(bodyNotComplete)) return nullptr;
    StampEnd(*node);
    position.Accept();
    return node;
}

// The duration must be an integer literal and not an expression, so its value is known and checked
// while parsing.
Owned<TimeoutNode> Parser::Timeout() {
    SavedPosition position(*this);
    if (!Accept({TokenId::Timeout})) return nullptr;
    if (!Expect(TokenId::BeginGroup, ErrorCode::TimeoutSecondsNotFound)) return nullptr;
    const Token* literal = nullptr;
    if (!ExpectToken(TokenId::IntegerLiteral, &literal, ErrorCode::TimeoutSecondsExpectedIntegerLiteral)) {
        ErrorAt(ErrorCode::TimeoutSecondsNotFound);
        return nullptr;
    }
    if (!Expect(TokenId::EndGroup, ErrorCode::TimeoutSecondsNotComplete) ||
        !Expect(TokenId::BeginScope, ErrorCode::TimeoutBodyNotFound))
        return nullptr;
    int32_t seconds = 0;
    if (!ReadCount(*literal, seconds)) return nullptr;
    // Checked before the body is read, so "timeout (0) { ... }" fails without parsing its
    // statements. The smallest duration accepted is 1.
    if (seconds < 1) {
        ErrorAt(ErrorCode::TimeoutSecondsMustBeNonZeroPositive);
        return nullptr;
    }
    Owned<TimeoutNode> node = MakeAtStart<TimeoutNode>();
    node->Seconds = seconds;
    Statements(*node);
    if (!ExpectEndOfScope(ErrorCode::TimeoutBodyNotComplete)) return nullptr;
    StampEnd(*node);
    position.Accept();
    return node;
}

}  // namespace Mivra
