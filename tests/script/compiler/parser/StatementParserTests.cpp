/*
 * Checks the statement parser by two routes. Tables of valid snippets are turned into tree text
 * and compared whole, while plain tests read from the nodes what that text leaves out, such as
 * counts, flags and locations. Tables of broken snippets, wrapped in a function by InBody, give
 * the error code, message, line and character that must be reported first.
 */
#include <gtest/gtest.h>

#include <string>

#include "ParserCases.hpp"
#include "ParseSource.hpp"

namespace Mivra {
namespace {

class StatementTreeTest : public testing::TestWithParam<TreeCase> {};

// The whole string is compared, so an extra, missing or reordered child fails the case.
TEST_P(StatementTreeTest, ParsesToItsTree) { EXPECT_EQ(StatementsText(GetParam().code), GetParam().tree); }

// Children stand in parentheses, types in braces, and neighbouring statements are parted by ";".
// Some details do not show: "break 2;" reads like "break;" and "debug return;" like "return;", so
// FlagsAndCountsOfStatements checks those on the nodes.
INSTANTIATE_TEST_SUITE_P(FreeStatements, StatementTreeTest, testing::Values(
    TreeCase{"var a = 1;", "a ( 1 )"},
    TreeCase{"var a : Array[Real] = b;", "a { Array[Real] } ( [Local Variable]b )"},
    TreeCase{"return;", "ReturnNode"},
    TreeCase{"return a + 1;", "ReturnNode ( + ( [Local Variable]a 1 ) )"},
    TreeCase{"debug return;", "ReturnNode"},
    TreeCase{"delete a.B;", "DeleteNode ( .B ( [Local Variable]a ) )"},
    TreeCase{"break; break 2;", "BreakNode ; BreakNode"},
    TreeCase{"debug break;", "DebugBreakNode"},
    TreeCase{"continue;", "ContinueNode"},
    TreeCase{"throw new Error();", "ThrowNode ( (...) ( CreationCallNode { Error } ) )"},
    TreeCase{"a.Jump(); b = 2;", "(...) ( .Jump ( [Local Variable]a ) ) ; = ( [Local Variable]b 2 )"}));

// The children of a "for" come as body, condition, start and step, not in source order: "for (i =
// 0; i < 1; ++i) { }" gives "<", "=", "++". An else has no condition, so "else { e; }" and "else
// if (e) { }" would give the same text; only the null Condition, tested further down, tells them
// apart. No ";" follows the condition of the do-while, and c is a statement of its own.
INSTANTIATE_TEST_SUITE_P(ScopedStatements, StatementTreeTest, testing::Values(
    // A part's statements come before its condition.
    TreeCase{"if (a) { b; }", "IfRootNode ( IfNode ( [Local Variable]b [Local Variable]a ) )"},
    TreeCase{"if (a) { } else if (b) { c; } else if (d) { } else { e; }",
                  "IfRootNode ( IfNode ( [Local Variable]a ) IfNode ( [Local Variable]c [Local Variable]b ) "
                  "IfNode ( [Local Variable]d ) IfNode ( [Local Variable]e ) )"},
    TreeCase{"for (var i = 0; i < 10; i += 1) { f(i); }",
                  "ForNode ( (...) ( [Local Variable]f [Local Variable]i ) < ( [Local Variable]i 10 ) i ( 0 ) "
                  "+= ( [Local Variable]i 1 ) )"},
    TreeCase{"for (i = 0; i < 1; ++i) { }",
                  "ForNode ( < ( [Local Variable]i 1 ) = ( [Local Variable]i 0 ) ++ ( [Local Variable]i ) )"},
    TreeCase{"while (a) { b; }", "WhileNode ( [Local Variable]b [Local Variable]a )"},
    TreeCase{"do { b; } while (a) c;", "DoWhileNode ( [Local Variable]b [Local Variable]a ) ; [Local Variable]c"},
    TreeCase{"loop { break; }", "LoopNode ( BreakNode )"},
    TreeCase{"scope { var a = 1; }", "ScopeNode ( a ( 1 ) )"},
    TreeCase{"timeout (5) { a; }", "TimeoutNode ( [Local Variable]a )"},
    TreeCase{"while (a) { if (b) { loop { c; } } }",
                  "WhileNode ( IfRootNode ( IfNode ( LoopNode ( [Local Variable]c ) [Local Variable]b ) ) "
                  "[Local Variable]a )"}));

// The order is that of a "for": body, condition (.IsNotEmpty), start (the range variable, set from
// .All of the written range) and step (.MoveNext). The hidden variable is named after the written
// one, so x gives [xRange]. The declaration leads the body even when the braces are empty, and a
// written type such as Real shows both there and on the kept variable.
INSTANTIATE_TEST_SUITE_P(ForEach, StatementTreeTest, testing::Values(
    // The loop runs over a hidden range variable; its first statement declares the written
    // variable from the range's Current. The written variable and range are kept, untraversed.
    TreeCase{"foreach (var enemy in this.Enemies) { enemy.Hit(); }",
                  "ForEachNode ( enemy ( .Current ( [Local Variable][enemyRange] ) ) "
                  "(...) ( .Hit ( [Local Variable]enemy ) ) .IsNotEmpty ( [Local Variable][enemyRange] ) "
                  "[enemyRange] ( .All ( .Enemies ( [Local Variable]this ) ) ) "
                  "(...) ( .MoveNext ( [Local Variable][enemyRange] ) ) ) "
                  "[ enemy .Enemies ( [Local Variable]this ) ]"},
    TreeCase{"foreach (var x : Real in list) { }",
                  "ForEachNode ( x { Real } ( .Current ( [Local Variable][xRange] ) ) "
                  ".IsNotEmpty ( [Local Variable][xRange] ) [xRange] ( .All ( [Local Variable]list ) ) "
                  "(...) ( .MoveNext ( [Local Variable][xRange] ) ) ) [ x { Real } [Local Variable]list ]"}));

// The casts below are unchecked and go by position, so the statements in the source and the
// indexes 0 to 6 must change together.
TEST(StatementParserTest, FlagsAndCountsOfStatements) {
    auto parsed = Parse(
        "class A { function F() { debug return; return; break 3; break 2147483647; f(); [Static] var a = 1; "
        "timeout (1e3) { } } }");
    // Stops on a failed parse, since the body may then hold fewer statements than the indexes
    // reach.
    ASSERT_FALSE(parsed->errors.WasError);
    const NodeList<StatementNode>& body = parsed->Body();
    EXPECT_TRUE(static_cast<ReturnNode*>(body[0])->IsDebugReturn);
    EXPECT_FALSE(static_cast<ReturnNode*>(body[1])->IsDebugReturn);
    EXPECT_EQ(static_cast<BreakNode*>(body[2])->ScopeCount, 3);
    // The largest signed 32-bit value must still be accepted; the error cases try 4294967296,
    // which lies beyond it.
    EXPECT_EQ(static_cast<BreakNode*>(body[3])->ScopeCount, 2147483647);
    EXPECT_TRUE(static_cast<ExpressionNode*>(body[4])->IsUsedAsStatement);
    auto* variable = static_cast<LocalVariableNode*>(body[5]);
    // The attribute sets the flag and also stays in the attribute list.
    EXPECT_TRUE(variable->IsStatic);
    ASSERT_EQ(variable->Attributes.Size(), 1u);
    // An Integer literal may have an exponent as long as its value is whole: 1e3 is 1000.
    EXPECT_EQ(static_cast<TimeoutNode*>(body[6])->Seconds, 1000);
}

// The parts are siblings under one root, in source order, instead of each else being nested in the
// part before it.
TEST(StatementParserTest, OnlyTheFirstPartOfAnIfChainIsTheFirstPart) {
    auto parsed = Parse("class A { function F() { if (a) { } else if (b) { } else { } } }");
    auto* root = static_cast<IfRootNode*>(parsed->Body()[0]);
    ASSERT_EQ(root->IfParts.Size(), 3u);
    EXPECT_TRUE(root->IfParts[0]->IsFirstPart);
    EXPECT_FALSE(root->IfParts[1]->IsFirstPart);
    EXPECT_FALSE(root->IfParts[2]->IsFirstPart);
    // A null condition marks a plain else, so code that reads Condition must allow for it.
    EXPECT_EQ(root->IfParts[2]->Condition.Get(), nullptr);
    // Parts are located at their "if" and "else".
    EXPECT_EQ(root->IfParts[0]->Location.StartCharacter, 26);
    // 25 characters precede the "if", which puts it at 26; "if (a) { } " adds 11, which gives 37.
    // An "else if" is thus located at its "else", not at the "if" five characters later.
    EXPECT_EQ(root->IfParts[1]->Location.StartCharacter, 37);
}

// After an else without a condition the chain takes no more parts. The second "else" cannot begin
// a statement either, so the function body stops there and lacks its "}".
TEST(StatementParserTest, APlainElseEndsTheChain) {
    auto parsed = Parse("class A { function F() { if (a) { } else { } else { } } }");
    EXPECT_EQ(parsed->ErrorNames(), std::vector<std::string>{"FunctionBodyNotComplete"});
}

TEST(StatementParserTest, ForEachStatementsAreLocatedAtTheRange) {
    auto parsed = Parse("class A { function F() {\n  foreach (var x in\n    list) { }\n} }");
    auto* loop = static_cast<ForEachNode*>(parsed->Body()[0]);
    EXPECT_EQ(loop->Location.StartLine, 2);
    EXPECT_EQ(loop->RangeVariable->Location.StartLine, 3);
    EXPECT_EQ(loop->Condition->Location.StartLine, 3);
    EXPECT_EQ(loop->Iterator->Location.StartLine, 3);
    // The declaration as written keeps its own place; the variable slots of a "for" stay empty.
    EXPECT_EQ(loop->Statements[0]->Location.StartLine, 2);
    EXPECT_EQ(loop->ValueVariable.Get(), nullptr);
    EXPECT_EQ(loop->Initialization.Get(), nullptr);
    // This access is not written in the source, yet its operator must be set.
    EXPECT_EQ(static_cast<MemberAccessNode*>(loop->Condition.Get())->Operator, TokenId::Access);
}

std::string InBody(const std::string& statements) { return "class A { function F() {\n" + statements + "\n} }"; }

class StatementErrorTest : public testing::TestWithParam<ParseErrorCase> {};

TEST_P(StatementErrorTest, RaisesItsErrorWhereTheReaderWentWrong) { ExpectFirstError(GetParam(), {}); }

using enum ErrorCode;

// The "We found" part of a message appears where one particular token was required, not where a
// name, type or expression was. 4294967296 is 2^32 and would wrap to 0 in 32 bits, giving the
// wrong error, so the range must be checked before narrowing. A zero count is located at the token
// after it, character 8, but a bad literal at itself, 7. For the missing ";" the place is the 1
// that ends the statement, though the token found is the b on the next line.
INSTANTIATE_TEST_SUITE_P(FreeStatements, StatementErrorTest, testing::Values(
    ParseErrorCase{InBody("var a;"), VariableMustBeInitialized,
                   "Variable declaration 'a' is missing the initializer expression. We found ';' but we expected to "
                   "find '='.", 2, 6},
    ParseErrorCase{InBody("var Count = 1;"), VariableNameNotFound,
                   "Variable declaration has a missing or invalid name. Lower-camel case names are required here (use "
                   "'count' instead of 'Count').", 2, 5},
    ParseErrorCase{InBody("var a = ;"), VariableInitialValueNotFound,
                   "Variable declaration 'a' has a missing or invalid initialization value.", 2, 9},
    ParseErrorCase{InBody("var a : = 1;"), VariableTypeNotFound,
                   "Variable declaration 'a' has a type specifier ':' but is missing the type declaration.", 2, 9},
    ParseErrorCase{InBody("break 0;"), BreakCountMustBeGreaterThanZero,
                   "The break count is the number of loops we want to break out of, and therefore must be greater "
                   "than or equal to 1.", 2, 8},
    // A count is the literal's value or an error at the literal.
    ParseErrorCase{InBody("break 4294967296;"), LiteralOutOfRange,
                   "The literal '4294967296' is outside the range of the type 'Integer'.", 2, 7},
    ParseErrorCase{InBody("break 5e-1;"), LiteralNotWholeNumber,
                   "The literal '5e-1' is of the type 'Integer', which holds whole numbers only, but its exponent "
                   "leaves a fraction; a literal written with a '.', such as 1.5e-3, is a real number.", 2, 7},
    // A missing ";" at a line's end is reported on that line.
    ParseErrorCase{InBody("a = 1\nb = 2;"), StatementSeparatorNotFound,
                   "The statement must end with a semicolon. We found 'LowerIdentifier' but we expected to find ';'.",
                   2, 5},
    ParseErrorCase{InBody("throw;"), ThrowExceptionExpressionNotFound,
                   "A throw statement always requires an exception to be thrown, e.g. 'throw new Exception();'. The "
                   "exception part of the throw statement wasn't found.", 2, 6}));

// A missing "(" and an empty "()" share one code, as do the missing bodies of an if and an else,
// so the position tells them apart. Braces are required even around a single statement. In the
// last case ")" cannot start a statement, so the body's statements end there and "}" is demanded
// at character 13.
INSTANTIATE_TEST_SUITE_P(If, StatementErrorTest, testing::Values(
    ParseErrorCase{InBody("if a { }"), IfConditionalExpressionNotFound,
                   "If statement conditional expression was not found. We found 'LowerIdentifier' but we expected to "
                   "find '('.", 2, 4},
    ParseErrorCase{InBody("if () { }"), IfConditionalExpressionNotFound,
                   "If statement conditional expression was not found.", 2, 5},
    ParseErrorCase{InBody("if (a { }"), IfConditionalExpressionNotComplete,
                   "If statement conditional expression is not properly closed. We found '{' but we expected to find "
                   "')'.", 2, 7},
    ParseErrorCase{InBody("if (a) b;"), IfBodyNotFound,
                   "If statement body was not found. We found 'LowerIdentifier' but we expected to find '{'.", 2, 8},
    ParseErrorCase{InBody("if (a) { } else b;"), IfBodyNotFound,
                   "If statement body was not found. We found 'LowerIdentifier' but we expected to find '{'.", 2, 17},
    ParseErrorCase{InBody("if (a) { b; )"), IfBodyNotComplete,
                   "If statement body is not properly closed. We found ')' but we expected to find '}'.", 2, 13}));

// The NotFound codes stand for an absent opening token, keyword, declaration or expression, and
// the NotComplete codes for an absent separator or closing token. A "for" cannot leave out its
// condition: with "; ;" the error falls on the second ";", character 17. A foreach must declare
// its variable with "var", so a bare x fails at character 10.
INSTANTIATE_TEST_SUITE_P(Loops, StatementErrorTest, testing::Values(
    ParseErrorCase{InBody("for var i = 0"), ForLoopExpressionsNotFound,
                   "For loop expressions were not found. We found 'var' but we expected to find '('.", 2, 5},
    ParseErrorCase{InBody("for (var i = 0; ; i += 1) { }"), ForLoopExpressionsNotFound,
                   "For loop expressions were not found.", 2, 17},
    ParseErrorCase{InBody("for (i = 0, i < 1; ++i) { }"), ForLoopExpressionsNotComplete,
                   "For loop expressions were not complete. We found ',' but we expected to find ';'.", 2, 11},
    ParseErrorCase{InBody("for (i = 0; i < 1; ++i) f();"), ForLoopBodyNotFound,
                   "For loop body was not found. We found 'LowerIdentifier' but we expected to find '{'.", 2, 25},
    ParseErrorCase{InBody("for (i = 0; i < 1; ++i) { )"), ForLoopBodyNotComplete,
                   "For loop body was not complete. We found ')' but we expected to find '}'.", 2, 27},
    ParseErrorCase{InBody("foreach (x in list) { }"), ForEachVariableDeclarationNotFound,
                   "The variable declaration in a foreach loop was not found.", 2, 10},
    ParseErrorCase{InBody("foreach (var x list) { }"), ForEachInKeywordNotFound,
                   "The foreach loop requires an 'in' keyword, which specifies which range we're iterating through. We "
                   "found 'LowerIdentifier' but we expected to find 'in'.", 2, 16},
    ParseErrorCase{InBody("foreach (var x in) { }"), ForEachRangeExpressionNotFound,
                   "The foreach loop expects a range expression after the 'in' keyword.", 2, 18},
    ParseErrorCase{InBody("while a { }"), WhileConditionalExpressionNotFound,
                   "While statement conditional expression was not found. We found 'LowerIdentifier' but we expected "
                   "to find '('.", 2, 7},
    ParseErrorCase{InBody("while (a b) { }"), WhileConditionalExpressionNotComplete,
                   "While statement conditional expression is not properly closed. We found 'LowerIdentifier' but we "
                   "expected to find ')'.", 2, 10},
    ParseErrorCase{InBody("while (a) b;"), WhileBodyNotFound,
                   "While statement body was not found. We found 'LowerIdentifier' but we expected to find '{'.", 2,
                   11},
    ParseErrorCase{InBody("while (a) { )"), WhileBodyNotComplete,
                   "While statement body is not properly closed. We found ')' but we expected to find '}'.", 2, 13},
    ParseErrorCase{InBody("do a; while (b)"), DoWhileBodyNotFound,
                   "Do while loop body was not found. We found 'LowerIdentifier' but we expected to find '{'.", 2, 4},
    ParseErrorCase{InBody("do { )"), DoWhileBodyNotComplete,
                   "Do while statement body is not properly closed. We found ')' but we expected to find '}'.", 2, 6},
    ParseErrorCase{InBody("do { } while b"), DoWhileConditionalExpressionNotFound,
                   "Do while statement conditional expression was not found. We found 'LowerIdentifier' but we "
                   "expected to find '('.", 2, 14},
    ParseErrorCase{InBody("do { } while ()"), DoWhileConditionalExpressionNotFound,
                   "Do while statement conditional expression was not found.", 2, 15},
    ParseErrorCase{InBody("do { } while (a b)"), DoWhileConditionalExpressionNotComplete,
                   "Do while statement conditional expression is not properly closed. We found 'LowerIdentifier' but "
                   "we expected to find ')'.", 2, 17},
    ParseErrorCase{InBody("loop b;"), LoopBodyNotFound,
                   "Loop statement body was not found. We found 'LowerIdentifier' but we expected to find '{'.", 2, 6},
    ParseErrorCase{InBody("loop { )"), LoopBodyNotComplete,
                   "Loop statement body is not properly closed. We found ')' but we expected to find '}'.", 2, 8},
    ParseErrorCase{InBody("scope b;"), ScopeBodyNotFound,
                   "Scope statement body was not found. We found 'LowerIdentifier' but we expected to find '{'.", 2, 7},
    ParseErrorCase{InBody("scope { )"), ScopeBodyNotComplete,
                   "Scope statement body is not properly closed. We found ')' but we expected to find '}'.", 2, 9}));

// The seconds must be a literal, so a variable fails at character 10. 4294967297 is 2^32 + 1 and
// would wrap to 1 in 32 bits, a valid time, so only a range check catches it. Zero is a good
// literal and is reported after ")" and "{" were accepted: character 15 is the "}", not the 0 at
// 10.
INSTANTIATE_TEST_SUITE_P(Timeout, StatementErrorTest, testing::Values(
    ParseErrorCase{InBody("timeout 5 { }"), TimeoutSecondsNotFound,
                   "The timeout statement must be followed by a '(', the time in seconds, and a closing ')'. We found "
                   "'IntegerLiteral' but we expected to find '('.", 2, 9},
    ParseErrorCase{InBody("timeout (a) { }"), TimeoutSecondsExpectedIntegerLiteral,
                   "The timeout statement only accepts Integer literals for seconds. We found 'LowerIdentifier' but we "
                   "expected to find 'IntegerLiteral'.", 2, 10},
    ParseErrorCase{InBody("timeout (5 { }"), TimeoutSecondsNotComplete,
                   "Timeout statement's seconds is not properly closed with a ')'. We found '{' but we expected to "
                   "find ')'.", 2, 12},
    ParseErrorCase{InBody("timeout (5) b;"), TimeoutBodyNotFound,
                   "Timeout statement body was not found. We found 'LowerIdentifier' but we expected to find '{'.", 2,
                   13},
    ParseErrorCase{InBody("timeout (4294967297) { }"), LiteralOutOfRange,
                   "The literal '4294967297' is outside the range of the type 'Integer'.", 2, 10},
    ParseErrorCase{InBody("timeout (0) { }"), TimeoutSecondsMustBeNonZeroPositive,
                   "The time in seconds given to the timeout statement must be positive and non-zero.", 2, 15},
    ParseErrorCase{InBody("timeout (5) { )"), TimeoutBodyNotComplete,
                   "Timeout statement body is not properly closed. We found ')' but we expected to find '}'.", 2, 15}));

// The missing literal raises one error for the literal and another for the seconds as a whole. By
// default the second is dropped, so a single mistake gives a single report.
TEST(StatementParserTest, ASecondRaiseOfOneFailureIsReportedOnlyWhenAllAreReported) {
    auto first = Parse(InBody("timeout (a) { }"));
    EXPECT_EQ(first->ErrorNames(), std::vector<std::string>{"TimeoutSecondsExpectedIntegerLiteral"});
    auto all = Parse(InBody("timeout (a) { }"), {.reportOnlyFirstError = false});
    // Further errors may follow, hence at least two; the assert also guards the index below.
    ASSERT_GE(all->recorder.errors.size(), 2u);
    EXPECT_EQ(all->ErrorNames()[1], "TimeoutSecondsNotFound");
}

}  // namespace
}  // namespace Mivra
