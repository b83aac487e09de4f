/*
 * Checks how the parser reads single expressions. Tree cases go through ExpressionText, which
 * parses in expression mode and dumps the result; error cases go through ExpectFirstError, which
 * compares the first recorded error. The plain tests at the end open the nodes themselves for what
 * a dump leaves out, such as argument names, creation keywords and source locations. They read
 * nodes through raw pointers, so the ParsedSource holding the tree must stay alive meanwhile.
 */
#include <gtest/gtest.h>

#include <string>

#include "ParserCases.hpp"
#include "ParseSource.hpp"

namespace Mivra {
namespace {

class ExpressionTreeTest : public testing::TestWithParam<TreeCase> {};

// A case that fails to parse shows up as a plain mismatch, because ExpressionText then returns
// "errors:" and the error names instead of a tree.
TEST_P(ExpressionTreeTest, ParsesToItsTree) { EXPECT_EQ(ExpressionText(GetParam().code), GetParam().tree); }

// A dump prints the operator first and its operands in parentheses, so nesting shows grouping.
// Assignments group to the right, the other repeated operators here to the left, "^" included: "1
// ^ 2 ^ 3" is (1 ^ 2) ^ 3. Redundant parentheses leave no node.
INSTANTIATE_TEST_SUITE_P(PrecedenceAndAssociativity, ExpressionTreeTest, testing::Values(
    TreeCase{"a = b = c", "= ( [Local Variable]a = ( [Local Variable]b [Local Variable]c ) )"},
    TreeCase{"a += b -= 1", "+= ( [Local Variable]a -= ( [Local Variable]b 1 ) )"},
    TreeCase{"1 - 2 - 3", "- ( - ( 1 2 ) 3 )"},
    TreeCase{"1 ^ 2 ^ 3", "^ ( ^ ( 1 2 ) 3 )"},
    TreeCase{"1 * 2 + 3 * 4", "+ ( * ( 1 2 ) * ( 3 4 ) )"},
    // Every binary level once, loosest first: each operator takes the rest as its right operand.
    TreeCase{"1 || 2 && 3 | 4 $ 5 & 6 == 7 < 8 << 9 + 10 * 11 ^ 12",
             "|| ( 1 && ( 2 | ( 3 $ ( 4 & ( 5 == ( 6 < ( 7 << ( 8 + ( 9 * ( 10 ^ ( 11 12 ) ) ) ) ) ) ) ) ) ) )"},
    // ... and tightest first, each level grouping the tighter ones on its left.
    TreeCase{"1 ^ 2 * 3 + 4 >> 5 >= 6 != 7 & 8 $ 9 | 10 && 11 || 12",
             "|| ( && ( | ( $ ( & ( != ( >= ( >> ( + ( * ( ^ ( 1 2 ) 3 ) 4 ) 5 ) 6 ) 7 ) 8 ) 9 ) 10 ) 11 ) 12 )"},
    TreeCase{"a = 1 || 2", "= ( [Local Variable]a || ( 1 2 ) )"},
    TreeCase{"(1 + 2) * 3", "* ( + ( 1 2 ) 3 )"},
    TreeCase{"((a))", "[Local Variable]a"}));

// Member access binds tighter than "as", and "as" tighter than a prefix operator, so "-a as Real"
// negates the cast value. In "a.B as Array[Real] + 1" the type ends at "]" and the whole cast
// becomes the left operand of "+".
INSTANTIATE_TEST_SUITE_P(UnaryAndCasts, ExpressionTreeTest, testing::Values(
    // A prefix operator binds tighter than "^", and a literal after "-" stays positive.
    TreeCase{"-2 ^ 2", "^ ( - ( 2 ) 2 )"},
    TreeCase{"-(-a)", "- ( - ( [Local Variable]a ) )"},
    TreeCase{"!a.B(1)[2]", "! ( [...] ( (...) ( .B ( [Local Variable]a ) 1 ) 2 ) )"},
    TreeCase{"~a + ++b", "+ ( ~ ( [Local Variable]a ) ++ ( [Local Variable]b ) )"},
    TreeCase{"@a.Speed", "@ ( .Speed ( [Local Variable]a ) )"},
    TreeCase{"a as Real as Integer", "Cast to Integer { Integer } ( Cast to Real { Real } ( [Local Variable]a ) )"},
    TreeCase{"-a as Real", "- ( Cast to Real { Real } ( [Local Variable]a ) )"},
    TreeCase{"a.B as Array[Real] + 1", "+ ( Cast to Array[Real] { Array[Real] } ( .B ( [Local Variable]a ) ) 1 )"}));

// Each postfix form wraps everything to its left, so the last one written is outermost: "a[1][2]"
// indexes the result of "a[1]", while "grid[x, y + 1]" is one node with two indices. Argument
// names do not appear in the text, so a separate test checks them.
INSTANTIATE_TEST_SUITE_P(PostExpressions, ExpressionTreeTest, testing::Values(
    TreeCase{"a.B.C", ".C ( .B ( [Local Variable]a ) )"},
    TreeCase{"a ~> Update()", "(...) ( ~>Update ( [Local Variable]a ) )"},
    TreeCase{"f(1, g(2))(3)", "(...) ( (...) ( [Local Variable]f 1 (...) ( [Local Variable]g 2 ) ) 3 )"},
    TreeCase{"a.Move(x: 1, y: b + 2)", "(...) ( .Move ( [Local Variable]a ) 1 + ( [Local Variable]b 2 ) )"},
    TreeCase{"grid[x, y + 1]", "[...] ( [Local Variable]grid [Local Variable]x + ( [Local Variable]y 1 ) )"},
    TreeCase{"a[1][2]", "[...] ( [...] ( [Local Variable]a 1 ) 2 )"}));

// Braces in a dump hold a type and parentheses hold child nodes. That tells the typeid cases
// apart: "typeid(Player)" keeps a type, while "typeid(Math.Pi)" keeps an expression although it
// also begins with a type name.
INSTANTIATE_TEST_SUITE_P(Values, ExpressionTreeTest, testing::Values(
    TreeCase{"7", "7"}, TreeCase{"7d", "7d"}, TreeCase{"2.5", "2.5"}, TreeCase{"2.5d", "2.5d"},
    TreeCase{"\"text\"", "\"text\""}, TreeCase{"null", "null"}, TreeCase{"true", "true"}, TreeCase{"false", "false"},
    TreeCase{"\"x`a`y`b + 1`z\"",
             "StringInterpolantNode ( \"x` [Local Variable]a `y` + ( [Local Variable]b 1 ) `z\" )"},
    TreeCase{"Math.Pi", "Math.Pi { Math }"},
    TreeCase{"Array[Integer].Count", "Array[Integer].Count { Array[Integer] }"},
    TreeCase{"Math.Max(1, 2)", "(...) ( Math.Max { Math } 1 2 )"},
    TreeCase{"typeid(Player)", "TypeIdNode { Player }"},
    TreeCase{"typeid(HashMap[String, Array[Integer]])", "TypeIdNode { HashMap[String, Array[Integer]] }"},
    TreeCase{"typeid(a + 1)", "TypeIdNode ( + ( [Local Variable]a 1 ) )"},
    TreeCase{"typeid(Math.Pi)", "TypeIdNode ( Math.Pi { Math } )"}));

// A type alone is not a valid expression, so typeid serves to reach the type syntax. A delegate's
// return type is optional, and its parameter and return types may hold further delegates.
INSTANTIATE_TEST_SUITE_P(TypeSyntax, ExpressionTreeTest, testing::Values(
    TreeCase{"typeid(any)", "TypeIdNode { any }"},
    TreeCase{"typeid(ref Vector)", "TypeIdNode { ref Vector }"},
    TreeCase{"typeid(ref Array[Real])", "TypeIdNode { ref Array[Real] }"},
    TreeCase{"typeid(delegate(a : Integer, b : Real) : Boolean)",
             "TypeIdNode { delegate (a : Integer, b : Real) : Boolean }"},
    TreeCase{"typeid(delegate())", "TypeIdNode { delegate () }"},
    // Positions without a name add no parameter.
    TreeCase{"typeid(delegate(, a : Integer, ,))", "TypeIdNode { delegate (a : Integer) }"},
    TreeCase{"typeid(delegate(f : delegate(x : Real) : Real) : Array[delegate()])",
             "TypeIdNode { delegate (f : delegate (x : Real) : Real) : Array[delegate ()] }"}));

// Construction is a call whose callee is a CreationCallNode, so the arguments belong to the
// surrounding call. An initializer prints that call, then the entries as written, then the
// statements derived from them. A nested list is one entry: "[3, 4]" gives a single Add with two
// arguments and "[]" an Add with none, whereas an empty outer list adds no children.
INSTANTIATE_TEST_SUITE_P(Creation, ExpressionTreeTest, testing::Values(
    TreeCase{"new Player(1)", "(...) ( CreationCallNode { Player } 1 )"},
    TreeCase{"local Vector(x: 1)", "(...) ( CreationCallNode { Vector } 1 )"},
    TreeCase{"Array[Integer]()", "(...) ( CreationCallNode { Array[Integer] } )"},
    TreeCase{"new Player().Name", ".Name ( (...) ( CreationCallNode { Player } ) )"},
    TreeCase{"new List() []", "CreationInitializerNode ( (...) ( CreationCallNode { List } ) )"},
    // Member initializers become assignments and values "Add" calls on the new object.
    TreeCase{"new Box() [X = 1, Y = a]",
             "CreationInitializerNode ( (...) ( CreationCallNode { Box } ) CreationMemberInitializerNode ( 1 ) "
             "CreationMemberInitializerNode ( [Local Variable]a ) = ( .X ( UnnamedOperandNode ) 1 ) "
             "= ( .Y ( UnnamedOperandNode ) [Local Variable]a ) )"},
    TreeCase{"new List() [1, 2, [3, 4], []]",
             "CreationInitializerNode ( (...) ( CreationCallNode { List } ) CreationAddInitializerNode ( 1 ) "
             "CreationAddInitializerNode ( 2 ) CreationAddInitializerNode ( 3 4 ) CreationAddInitializerNode "
             "(...) ( .Add ( UnnamedOperandNode ) 1 ) (...) ( .Add ( UnnamedOperandNode ) 2 ) "
             "(...) ( .Add ( UnnamedOperandNode ) 3 4 ) (...) ( .Add ( UnnamedOperandNode ) ) )"}));

// gtest joins the instantiation name with the fixture name, so names such as PostExpressions and
// Creation can serve both this fixture and the tree one.
class ExpressionErrorTest : public testing::TestWithParam<ParseErrorCase> {};

// The whole message is compared, so rewording an error means updating its case here.
TEST_P(ExpressionErrorTest, RaisesItsErrorWhereTheReaderWentWrong) {
    // Options left out keep their defaults: the parse is not tolerant and reports only the first
    // error.
    ExpectFirstError(GetParam(), {.expressionMode = true});
}

using enum ErrorCode;

// The position is that of the token found where something else was due: in "a = )" the ")" is
// character 5. "- -1" fails at the second minus, character 3, because a prefix minus does not take
// another one directly; the tree case "-(-a)" needs its parentheses for that. "(1 + 2" names 'End'
// as the token found, yet reports the "2".
INSTANTIATE_TEST_SUITE_P(Operators, ExpressionErrorTest, testing::Values(
    // At the end of the input the error points at the last token.
    ParseErrorCase{"1 +", BinaryOperatorRightOperandNotFound,
                   "The right operand is invalid or not found for the 'Positive / Add' operator '+'.", 1, 3},
    ParseErrorCase{"a = )", BinaryOperatorRightOperandNotFound,
                   "The right operand is invalid or not found for the 'Assignment' operator '='.", 1, 5},
    ParseErrorCase{"- -1", UnaryOperatorOperandNotFound,
                   "The operand was not found for the 'Negative / Subtract' operator '-'.", 1, 3},
    ParseErrorCase{"a as )", CastTypeNotFound,
                   "The casting operator 'as' is missing a cast type declaration (eg. x as Real).", 1, 6},
    ParseErrorCase{"(1 + 2", GroupingOperatorNotComplete,
                   "A grouping operator was not properly closed, or the expression in the grouping was missing or "
                   "invalid. We found 'End' but we expected to find ')'.", 1, 6}));

// Shared by three cases that differ only in position: a positional argument after a named one, a
// comma with nothing after it, and a missing ")".
const std::string CallNotComplete =
    "A function call was not properly closed with ')', or one of the inner expressions was invalid.";

// "f(x: )" has an error of its own because the name is already read when the value turns out to be
// missing. The member name cases share one code but not one message: a lower-case name gets a
// suggested spelling, a keyword gets a note instead.
INSTANTIATE_TEST_SUITE_P(PostExpressions, ExpressionErrorTest, testing::Values(
    ParseErrorCase{"f(x: 1, 2)", FunctionCallNotComplete,
                   CallNotComplete, 1, 9},
    ParseErrorCase{"f(1,)", FunctionCallNotComplete,
                   CallNotComplete, 1, 5},
    ParseErrorCase{"f(1\n", FunctionCallNotComplete,
                   CallNotComplete, 1, 3},
    ParseErrorCase{"f(x: )", FunctionCallNamedArgumentNotFound,
                   "The right hand side of a named argument 'x' is missing or invalid.", 1, 6},
    ParseErrorCase{"a[]", IndexerIndicesNotFound,
                   "The index or indices were invalid or not found for the index operator '[]'.", 1, 3},
    ParseErrorCase{"a[1 2]", IndexerNotComplete,
                   "An index operator was not closed with ']' or its contents were invalid.", 1, 5},
    ParseErrorCase{"a.speed", MemberAccessNameNotFound,
                   "Member access operator found without a valid member on the right hand side. Upper-camel case "
                   "names are required here (use 'Speed' instead of 'speed').", 1, 3},
    ParseErrorCase{"a.class", MemberAccessNameNotFound,
                   "Member access operator found without a valid member on the right hand side. Note: 'class' is a "
                   "keyword and cannot be used as a name.", 1, 3},
    ParseErrorCase{"Math.pi", MemberAccessNameNotFound,
                   "Member access operator found without a valid member on the right hand side. Upper-camel case "
                   "names are required here (use 'Pi' instead of 'pi').", 1, 6}));

// A lone type is detected only by what follows it, so for "Array[Integer] + 1" the error lands on
// the "+", character 16, and not on the type. The two TypeIdExpressionNotFound cases differ in
// message: only the one without "(" names the found and the expected token.
INSTANTIATE_TEST_SUITE_P(Values, ExpressionErrorTest, testing::Values(
    ParseErrorCase{"Player", LoneTypeShouldOnlyAppearInAccessingStatics,
                   "A type 'Player' was used but the user wasn't trying to reference a static. To construct a type, "
                   "use local/new. To access a member of the same name, always use 'this.Name'.", 1, 1},
    ParseErrorCase{"Array[Integer] + 1", LoneTypeShouldOnlyAppearInAccessingStatics,
                   "A type 'Array[Integer]' was used but the user wasn't trying to reference a static. To construct a "
                   "type, use local/new. To access a member of the same name, always use 'this.Name'.", 1, 16},
    ParseErrorCase{"\"a`1 2`b\"", StringInterpolantNotComplete,
                   "When we start a string interpolant with '`' we are expected to end it with another '`'.", 1, 6},
    // A token after a string starts at the string's closing delimiter.
    ParseErrorCase{"\"a``b\"", StringInterpolantExpectedExpression,
                   "When we start a string interpolant with '`' we expect an expression to follow that we will "
                   "stringify.", 1, 3},
    ParseErrorCase{"typeid Player", TypeIdExpressionNotFound,
                   "In the typeid(...) expression we expect to find an expression wrapped in parentheses, but we "
                   "couldn't find it. We found 'UpperIdentifier' but we expected to find '('.", 1, 8},
    ParseErrorCase{"typeid()", TypeIdExpressionNotFound,
                   "In the typeid(...) expression we expect to find an expression wrapped in parentheses, but we "
                   "couldn't find it.", 1, 8},
    ParseErrorCase{"typeid(a b)", TypeIdExpressionNotComplete,
                   "In the typeid(...) expression we expect the value to be wrapped in parenthases, but we didn't find "
                   "the closing ')'. We found 'LowerIdentifier' but we expected to find ')'.", 1, 10}));

// A created type must be followed directly by its argument list, so "local Vector.Zero" fails at
// the ".", character 13. In "[[1,]]" the trailing comma is reported at the inner "]", character
// 15, the first token that cannot continue the list.
INSTANTIATE_TEST_SUITE_P(Creation, ExpressionErrorTest, testing::Values(
    ParseErrorCase{"new Player", ConstructorCallNotFound, "The new/local constructor call was not found.", 1, 5},
    ParseErrorCase{"local Vector.Zero", ConstructorCallNotFound, "The new/local constructor call was not found.", 1,
                   13},
    ParseErrorCase{"new (1)", CreatedTypeNotFound, "The new/local operator was missing a created type.", 1, 5},
    ParseErrorCase{"new Box() [X = ]", CreationInitializeMemberExpectedInitialValue,
                   "When initializing the member 'X', we need to specify a value expression to initialize to, eg 'X = "
                   "9'.", 1, 16},
    ParseErrorCase{"new Box() [1", CreationInitializerNotComplete,
                   "Creation initializer is not properly closed with a ']'. We found 'End' but we expected to find "
                   "']'.", 1, 12},
    ParseErrorCase{"new Box() [[1,]]", CreationInitializerExpectedExpression,
                   "We had a trailing argument separator ',' but no expression followed it (an incomplete list).", 1,
                   15},
    ParseErrorCase{"new Box() [1, )]", CreationInitializerExpectedSubElement,
                   "Failed to parse a sub-element of the creation initializer. The sub-element can be a member "
                   "initialization 'Name: Value', an expression that can be added to a container, or a list of "
                   "expressions to be added '[Value1, Value2, ...]'.", 1, 15}));

// The mistakes sit inside typeid, yet the first error is the type's own, raised where reading the
// type stopped. In "typeid(delegate(a : Integer) :)" that is the last ")", character 31, because
// the ":" already calls for a return type.
INSTANTIATE_TEST_SUITE_P(TypeSyntax, ExpressionErrorTest, testing::Values(
    ParseErrorCase{"typeid(delegate a)", FunctionArgumentListNotFound,
                   "Function declaration 'delegate' is missing the argument list opening '('. We found "
                   "'LowerIdentifier' but we expected to find '('.", 1, 17},
    ParseErrorCase{"typeid(delegate(a : Integer b))", FunctionArgumentListNotComplete,
                   "Function declaration 'delegate' has an invalid argument list. We found 'LowerIdentifier' but we "
                   "expected to find ')'.", 1, 29},
    ParseErrorCase{"typeid(delegate(a Integer))", ParameterTypeSpecifierNotFound,
                   "Parameter declaration 'a' is missing the type specifier ':'. We found 'UpperIdentifier' but we "
                   "expected to find ':'.", 1, 19},
    ParseErrorCase{"typeid(delegate(a :))", ParameterTypeNotFound,
                   "Parameter declaration 'a' has a type specifier ':' but is missing the type declaration.", 1, 20},
    ParseErrorCase{"typeid(delegate(a : Integer) :)", DelegateReturnTypeNotFound,
                   "Delegate declaration is missing the return type declaration, yet the type specifier ':' was found.",
                   1, 31},
    ParseErrorCase{"typeid(Array[])", TemplateArgumentNotFound, "The argument to a template type was not found.", 1,
                   14},
    ParseErrorCase{"typeid(Array[Integer)", TemplateTypeArgumentsNotComplete,
                   "Arguments for a templated type were provided, but were never closed or completed. We found ')' "
                   "but we expected to find ']'.", 1, 21}));

// With y written before x, this fails if the names are sorted instead of kept as written.
TEST(ExpressionParserTest, NamedArgumentsKeepTheirNamesInOrder) {
    auto parsed = Parse("a.Move(y: 1, x: 2)", {.expressionMode = true});
    // The cast is unchecked and relies on the call being the outermost node; "a.Move" is its left
    // operand.
    auto* call = static_cast<FunctionCallNode*>(parsed->record.Expression);
    // Stops the test before the indexing below could read past the end of a shorter list.
    ASSERT_EQ(call->ArgumentNames.Size(), 2u);
    EXPECT_EQ(Text(*call->ArgumentNames[0]), "y");
    EXPECT_EQ(Text(*call->ArgumentNames[1]), "x");
    EXPECT_TRUE(call->IsNamed);

    // A call without any arguments counts as not named.
    auto positional = Parse("f()", {.expressionMode = true});
    auto* empty = static_cast<FunctionCallNode*>(positional->record.Expression);
    EXPECT_EQ(empty->Arguments.Size(), 0u);
    EXPECT_FALSE(empty->IsNamed);
}

// A dump does not show the keyword, so the mode is read from the creation node, which is the left
// operand of the outer call.
TEST(ExpressionParserTest, CreationModesFollowTheKeyword) {
    struct ModeCase {
        const char* code;
        int32_t mode;
    };
    for (ModeCase mode : {ModeCase{"Foo()", CreationCallNode::NoKeyword}, ModeCase{"new Foo()", CreationCallNode::New},
                          ModeCase{"local Foo()", CreationCallNode::Local}}) {
        auto parsed = Parse(mode.code, {.expressionMode = true});
        auto* call = static_cast<FunctionCallNode*>(parsed->record.Expression);
        EXPECT_EQ(static_cast<CreationCallNode*>(call->LeftOperand.Get())->Mode, mode.mode) << mode.code;
    }
}

// An initializer is kept in two forms: the entries as written, and the statements that carry them
// out. Here "X = f(1)" becomes an assignment to a member of the new object and "2" becomes an Add
// call.
TEST(ExpressionParserTest, InitializerStatementsWorkOnTheNewObjectThroughCopies) {
    auto parsed = Parse("new Box() [X = f(1), 2]", {.expressionMode = true});
    // The nodes unwrap from the outside in: the initializer holds the constructor call, which
    // holds the creation node.
    auto* initializer = static_cast<CreationInitializerNode*>(parsed->record.Expression);
    auto* call = static_cast<FunctionCallNode*>(initializer->LeftOperand.Get());
    auto* creation = static_cast<CreationCallNode*>(call->LeftOperand.Get());

    auto* assignment = static_cast<BinaryOperatorNode*>(initializer->InitializerStatements[0]);
    auto* member = static_cast<MemberAccessNode*>(assignment->LeftOperand.Get());
    // The placeholder refers to the very creation node in the tree, not to a copy or to the call
    // around it, hence the pointer comparison.
    EXPECT_EQ(static_cast<UnnamedOperandNode*>(member->LeftOperand.Get())->Target, creation);
    // The source has no "." before X, so the parser supplies this operator itself.
    EXPECT_EQ(member->Operator, TokenId::Access);
    EXPECT_EQ(assignment->Operator, TokenId::Assignment);
    EXPECT_EQ(Text(initializer->MemberInitializers[0]->MemberName.Text), "X");
    // The statement holds its own copy of the written value.
    EXPECT_NE(assignment->RightOperand.Get(), initializer->MemberInitializers[0]->Value.Get());

    // Both kinds of entry share this statement list, so the added value is at index 1 here but at
    // index 0 of AddInitializers.
    auto* add = static_cast<FunctionCallNode*>(initializer->InitializerStatements[1]);
    auto* addMember = static_cast<MemberAccessNode*>(add->LeftOperand.Get());
    EXPECT_EQ(Text(addMember->Name), "Add");
    EXPECT_EQ(static_cast<UnnamedOperandNode*>(addMember->LeftOperand.Get())->Target, creation);
    // A node has a single Parent pointer, so one node could not belong to both the written entry
    // and the Add call.
    EXPECT_NE(add->Arguments[0], initializer->AddInitializers[0]->Arguments[0]);
}

// Two expressions split the string into five alternating elements: string pieces at 0, 2 and 4,
// the expressions b and d at 1 and 3.
TEST(ExpressionParserTest, InterpolatedStringPiecesAreStringLiterals) {
    auto parsed = Parse("\"a`b`c`d`e\"", {.expressionMode = true});
    auto* interpolant = static_cast<StringInterpolantNode*>(parsed->record.Expression);
    ASSERT_EQ(interpolant->Elements.Size(), 5u);
    for (uint32_t i = 0; i < 5; i += 2) {
        auto* piece = static_cast<ValueNode*>(interpolant->Elements[i]);
        // Comparing with a fresh ValueNode checks the real node type, which static_cast does not.
        EXPECT_EQ(piece->GetDerivedType(), ValueNode().GetDerivedType());
        EXPECT_EQ(piece->Value.Id, TokenId::StringLiteral);
    }
    // The middle piece keeps both delimiters: one closes the expression before it, the other opens
    // the next.
    EXPECT_EQ(Text(static_cast<ValueNode*>(interpolant->Elements[2])->Value.Text), "`c`");
}

TEST(ExpressionParserTest, OperatorsPointAtTheirTokenAndSpanTheirOperands) {
    auto parsed = Parse("class A { function F() {\n  var x = first\n    + second as Real;\n} }");
    auto* variable = static_cast<LocalVariableNode*>(parsed->Body()[0]);
    auto* sum = static_cast<BinaryOperatorNode*>(variable->InitialValue.Get());
    EXPECT_EQ(sum->Location.StartLine, 2);
    EXPECT_EQ(sum->Location.StartCharacter, 11);
    EXPECT_EQ(sum->Location.PrimaryLine, 3);
    EXPECT_EQ(sum->Location.PrimaryCharacter, 5);
    EXPECT_EQ(sum->Location.EndLine, 3);
    // A token's end names the character after it.
    EXPECT_EQ(sum->Location.EndCharacter, 21);
    // The cast binds tighter than "+", so it is the right operand and starts at "second",
    // character 7. Its primary position is the type name at 17, not the "as" at 14.
    auto* cast = static_cast<TypeCastNode*>(sum->RightOperand.Get());
    EXPECT_EQ(cast->Location.StartCharacter, 7);
    EXPECT_EQ(cast->Location.PrimaryCharacter, 17);
}

// Expression mode still yields a class and a function, so the tree has the same shape as that of a
// program.
TEST(ExpressionParserTest, ExpressionModeWrapsTheExpressionInAStaticMainFunction) {
    auto parsed = Parse("1 + 2", {.expressionMode = true});
    ASSERT_EQ(parsed->Root()->Classes.Size(), 1u);
    ClassNode* program = parsed->FirstClass();
    EXPECT_EQ(Text(program->Name), "[ExpressionProgram]");
    EXPECT_EQ(program->CopyMode, 1u);
    ASSERT_EQ(program->Functions.Size(), 1u);
    FunctionNode* main = program->Functions[0];
    EXPECT_EQ(Text(main->Name), "[ExpressionMain]");
    EXPECT_TRUE(main->IsStatic);
    // No return type is set, although the only statement is an expression with a value.
    EXPECT_EQ(main->ReturnType.Get(), nullptr);
    ASSERT_EQ(main->Statements.Size(), 1u);
    // This is the same node and not a copy, so a change made through record.Expression also
    // changes the function's body.
    EXPECT_EQ(main->Statements[0], parsed->record.Expression);
    // The wrapper is entered in AllMembers and TypesInOrder as well as in Functions and Classes,
    // so a walk over either kind of list reaches it.
    EXPECT_EQ(program->AllMembers[0], main);
    EXPECT_EQ(parsed->Root()->TypesInOrder[0], program);
    EXPECT_FALSE(parsed->errors.WasError);
}

}  // namespace
}  // namespace Mivra
