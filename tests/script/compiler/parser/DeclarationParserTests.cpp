/*
 * Checks how declarations in Mivra source (classes, structs, enums, flags, members, attributes)
 * are parsed, and which error a malformed declaration raises. Two parameterized suites carry
 * tables of cases: one compares the printed tree of a source string with an expected string, the
 * other hands a source with its expected error code, message, line and column to a shared checker.
 * The plain tests between them parse a short source and inspect node fields that the printed tree
 * leaves out or flattens, such as source order, literals and locations. Each test parses its own
 * source, so the cases share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "ParserCases.hpp"
#include "ParseSource.hpp"

namespace Mivra {
namespace {

// Carries one TreeCase, a source string with its expected tree text. The class needs no members,
// because the parameter is the whole input of a case.
class ProgramTreeTest : public testing::TestWithParam<TreeCase> {};

// The comparison is on the exact string, so a change in the tree printer's spacing or bracket
// style breaks these cases even when the parser still builds the same nodes.
TEST_P(ProgramTreeTest, ParsesToItsTree) { EXPECT_EQ(ProgramText(GetParam().code), GetParam().tree); }

// In the expected text, types and bases stand in braces and children in parentheses: "var X : Real
// = 0;" becomes "X { Real } ( 0 )". Children are printed grouped by kind, not as written, and a
// function's statements come before its parameters. Enum values print as 0 even where the source
// says "Green = 5"; the literal itself is checked in EnumValuesKeepTheirWrittenLiterals. The
// "Blue, }" case fixes that an enum accepts a trailing comma.
INSTANTIATE_TEST_SUITE_P(Declarations, ProgramTreeTest, testing::Values(
    TreeCase{"", "RootNode"},
    TreeCase{"class Player { }", "RootNode ( Class Player )"},
    TreeCase{"struct Point { var X : Real = 0; var Y : Real; }",
             "RootNode ( Class Point ( X { Real } ( 0 ) Y { Real } ) )"},
    TreeCase{"class List[T, U] : Base, Other[T] { }", "RootNode ( Class List { Base Other[T] } )"},
    TreeCase{"enum Color { Red, Green = 5, Blue, }", "RootNode ( Color ( Red = 0 Green = 0 Blue = 0 ) )"},
    TreeCase{"[Bits] flags Mask : Integer { A = 1 }", "RootNode ( Mask { Integer } ( A = 0 AttributeNode ) )"},
    TreeCase{"enum Empty { }", "RootNode ( Empty )"},
    // The children of a class: attributes, events sent, variables, constructors, destructor, functions.
    TreeCase{"[Serialized(1, \"x\")] class A { function F(a : Integer, b : Real) : Boolean { return true; } "
                "var X : Integer; sends Died : Event; }",
                "RootNode ( Class A ( AttributeNode ( (...) ( 1 \"x\" ) ) SendsEventNode { Event } X { Integer } "
                "Function F { Boolean } ( ReturnNode ( true ) a { Integer } b { Real } ) ) )"},
    // A property's accessors are functions: the getter returns its type, the setter takes "value".
    TreeCase{"class A { var Speed : Real { get { return 1; } set { } } }",
                "RootNode ( Class A ( Speed { Real } ( Function [GetSpeed] { Real } ( ReturnNode ( 1 ) ) "
                "Function [SetSpeed] ( value { Real } ) ) ) )"},
    TreeCase{"class A { var Name : String { } }", "RootNode ( Class A ( Name { String } ) )"},
    // The initializer calls are the first statements of a constructor.
    TreeCase{"class B : A { destructor() { } constructor(x : Integer) : base(x), this(1) { f(); } }",
                "RootNode ( Class B { A } ( ConstructorNode ( (...) ( InitializerNode [Local Variable]x ) "
                "(...) ( InitializerNode 1 ) (...) ( [Local Variable]f ) x { Integer } ) DestructorNode ) )"}));

// Enums and flags share one list and classes and structs another, while TypesInOrder interleaves
// both. The source deliberately alternates the kinds (enum, struct, class, flags), so that a list
// built kind by kind would come out in a different order and fail.
TEST(DeclarationParserTest, ClassFlagsTemplateParametersAndSourceOrder) {
    auto parsed = Parse("enum E { } struct S[T, U] { } class C { } flags F { }");
    RootNode* root = parsed->Root();
    // The sizes are asserted rather than expected, because the indexing below is only meaningful
    // once the lists have these lengths.
    ASSERT_EQ(root->Classes.Size(), 2u);
    ASSERT_EQ(root->Enums.Size(), 2u);
    ASSERT_EQ(root->TypesInOrder.Size(), 4u);
    // These compare pointers, so TypesInOrder has to refer to the very nodes held in Enums and
    // Classes, not to equal copies.
    EXPECT_EQ(root->TypesInOrder[0], root->Enums[0]);
    EXPECT_EQ(root->TypesInOrder[1], root->Classes[0]);
    EXPECT_EQ(root->TypesInOrder[2], root->Classes[1]);
    EXPECT_EQ(root->TypesInOrder[3], root->Enums[1]);

    ClassNode* structure = root->Classes[0];
    // A struct is a ClassNode too; CopyMode is what tells them apart here, 0 for "struct S" and 1
    // for "class C".
    EXPECT_EQ(structure->CopyMode, 0u);
    EXPECT_EQ(root->Classes[1]->CopyMode, 1u);
    ASSERT_EQ(structure->TemplateArguments.Size(), 2u);
    EXPECT_EQ(Text(*structure->TemplateArguments[1]), "U");
    // Both "enum" and "flags" produce an EnumNode, and IsFlags is the only difference checked
    // between them.
    EXPECT_FALSE(root->Enums[0]->IsFlags);
    EXPECT_TRUE(root->Enums[1]->IsFlags);
}

// The parser stores the literal as source text, not as a number. A value written without "=" keeps
// an empty text, which is how Red differs from a value explicitly written as 0.
TEST(DeclarationParserTest, EnumValuesKeepTheirWrittenLiterals) {
    auto parsed = Parse("enum Color { Red, Green = 5 }");
    EnumNode* colors = parsed->Root()->Enums[0];
    EXPECT_EQ(Text(colors->Values[0]->Value), "");
    EXPECT_EQ(Text(colors->Values[1]->Value), "5");
}

// A class lists its members twice: by kind, and in AllMembers as written. F and G are Functions[0]
// and Functions[1], but sit at positions 0 and 5 of AllMembers because four other members lie
// between them.
TEST(DeclarationParserTest, MembersAreListedInSourceOrder) {
    auto parsed = Parse(
        "class A { function F() { } var X : Integer; sends E : Event; destructor() { } constructor() { } "
        "function G() { } }");
    ClassNode* node = parsed->FirstClass();
    ASSERT_EQ(node->AllMembers.Size(), 6u);
    // Pointer equality again: AllMembers must refer to the same nodes as the lists by kind, so a
    // change made through one list is seen through the other.
    EXPECT_EQ(node->AllMembers[0], node->Functions[0]);
    EXPECT_EQ(node->AllMembers[1], node->Variables[0]);
    EXPECT_EQ(node->AllMembers[2], node->SendsEvents[0]);
    EXPECT_EQ(node->AllMembers[3], node->Destructor.Get());
    EXPECT_EQ(node->AllMembers[4], node->Constructors[0]);
    EXPECT_EQ(node->AllMembers[5], node->Functions[1]);
}

// Attributes such as [Static] end up as flags on the node they precede. On a property they must
// also reach its accessors, since those are function nodes with an IsStatic and VirtualMode of
// their own.
TEST(DeclarationParserTest, AttributesMakeMembersStaticVirtualOrOverriding) {
    auto parsed = Parse(
        "class A { [Static] function S() { } [Virtual] function V() { } [Override] function O() { } "
        "[Static] var Count : Integer { get { return 0; } set { } } [Virtual] var Name : String { get { } } }");
    ClassNode* node = parsed->FirstClass();
    EXPECT_TRUE(node->Functions[0]->IsStatic);
    // Static and virtual are separate settings: [Static] sets IsStatic and leaves VirtualMode at
    // None.
    EXPECT_EQ(node->Functions[0]->VirtualMode, VirtualModes::None);
    EXPECT_EQ(node->Functions[1]->VirtualMode, VirtualModes::Virtual);
    EXPECT_EQ(node->Functions[2]->VirtualMode, VirtualModes::Override);

    MemberVariableNode* count = node->Variables[0];
    // The accessor block is what turns a variable into a property: IsGetterSetter is set, and Get
    // and Set then hold the two functions.
    EXPECT_TRUE(count->IsGetterSetter);
    EXPECT_TRUE(count->IsStatic);
    EXPECT_TRUE(count->Get->IsStatic);
    EXPECT_TRUE(count->Set->IsStatic);
    EXPECT_EQ(node->Variables[1]->Get->VirtualMode, VirtualModes::Virtual);
    // The accessors hold copies of the property's type.
    EXPECT_NE(count->Get->ReturnType.Get(), count->ResultSyntaxType.Get());
    // Name has only a getter, so Set stays null. Code that walks the accessors has to test each
    // one before using it.
    EXPECT_EQ(node->Variables[1]->Set.Get(), nullptr);
}

// Indexes count from zero within one function: a, b and c get 0, 1 and 2. An empty "()" gives an
// empty parameter list, not an error.
TEST(DeclarationParserTest, ParametersAreNumberedInOrder) {
    auto parsed = Parse("class A { function F(a : Integer, b : Real, c : any) { } function G() { } }");
    FunctionNode* function = parsed->FirstClass()->Functions[0];
    ASSERT_EQ(function->Parameters.Size(), 3u);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(function->Parameters[i]->ParameterIndex, i);
    // A parameter written without a default value has a null InitialValue, not an empty expression
    // node.
    EXPECT_EQ(function->Parameters[2]->InitialValue.Get(), nullptr);
    EXPECT_EQ(parsed->FirstClass()->Functions[1]->Parameters.Size(), 0u);
}

// An initializer such as "base(1)" is stored as an ordinary call at the start of the constructor's
// statements. BaseInitializer and ThisInitializer give direct access to the callee nodes of those
// calls.
TEST(DeclarationParserTest, InitializersAreTheCalleesOfTheFirstStatements) {
    auto parsed = Parse("class B : A { constructor() : base(1), this(2) { } constructor() : base() { } }");
    ConstructorNode* both = parsed->FirstClass()->Constructors[0];
    // Both pointers are dereferenced just below, so a null must end the test here instead of
    // crashing it.
    ASSERT_NE(both->BaseInitializer, nullptr);
    ASSERT_NE(both->ThisInitializer, nullptr);
    EXPECT_EQ(both->BaseInitializer->InitializerType, TokenId::Base);
    // "base" has a token type of its own, but "this" is read as a plain LowerIdentifier, so code
    // that tells initializers apart must compare with that type.
    EXPECT_EQ(both->ThisInitializer->InitializerType, TokenId::LowerIdentifier);
    // The casts are unchecked and rely on the order of the statements: the base call first, the
    // this call second. The pointer comparison shows that the field and the call share one node,
    // so code that replaces the callee has to update both.
    EXPECT_EQ(static_cast<FunctionCallNode*>(both->Statements[0])->LeftOperand.Get(), both->BaseInitializer);
    EXPECT_EQ(static_cast<FunctionCallNode*>(both->Statements[1])->LeftOperand.Get(), both->ThisInitializer);
    // A constructor that writes only "base()" leaves ThisInitializer null.
    EXPECT_EQ(parsed->FirstClass()->Constructors[1]->ThisInitializer, nullptr);
}

// Attributes written before a constructor or destructor belong to it, not to the first variable
// declared in its body.
TEST(DeclarationParserTest, ConstructorsAndDestructorsKeepTheirOwnAttributes) {
    // The locals may omit their type, since "var x = 1" is inferred inside a body; the same form
    // as a class member is an error. Each body starts with a variable because that is the node a
    // leftover attribute would attach to.
    auto parsed = Parse("class A { [Hidden] constructor() { var x = 1; } [Hidden] destructor() { var y = 2; } }");
    // Stops before the nodes are indexed and cast below, which needs a complete tree.
    ASSERT_FALSE(parsed->errors.WasError);
    ConstructorNode* constructor = parsed->FirstClass()->Constructors[0];
    EXPECT_EQ(constructor->Attributes.Size(), 1u);
    // The attribute count is checked on both sides: one on the constructor and none on the local,
    // so neither a moved nor a duplicated attribute passes.
    EXPECT_EQ(static_cast<LocalVariableNode*>(constructor->Statements[0])->Attributes.Size(), 0u);
    DestructorNode* destructor = parsed->FirstClass()->Destructor;
    EXPECT_EQ(destructor->Attributes.Size(), 1u);
    EXPECT_EQ(static_cast<LocalVariableNode*>(destructor->Statements[0])->Attributes.Size(), 0u);
}

TEST(DeclarationParserTest, DeclarationsSpanFromTheirKeywordToTheirEnd) {
    auto parsed = Parse("[A]\nclass Player\n{\n  function Jump() { }\n}\n");
    ClassNode* node = parsed->FirstClass();
    EXPECT_EQ(node->Location.StartLine, 2);
    EXPECT_EQ(node->Location.StartCharacter, 1);
    EXPECT_EQ(node->Location.EndLine, 5);
    EXPECT_EQ(node->Functions[0]->Location.StartLine, 4);
    EXPECT_EQ(node->Functions[0]->Location.StartCharacter, 3);
    EXPECT_EQ(node->Attributes[0]->Location.StartLine, 1);
    // The call to Parse passes only the source text, so this origin name comes from the helper's
    // side and has to change together with it.
    EXPECT_EQ(Text(node->Location.Origin()), "Test.mv");
}

// Carries one ParseErrorCase: source, error code, full message, then line and character, both
// counted from 1. The groups below all instantiate this one suite, so each needs its own prefix.
class DeclarationErrorTest : public testing::TestWithParam<ParseErrorCase> {};

// Passes the case on whole, so adding an error needs only a new table entry in the group it fits.
TEST_P(DeclarationErrorTest, RaisesItsErrorWhereTheReaderWentWrong) { ExpectFirstError(GetParam(), {}); }

using enum ErrorCode;

// The position is often that of the token at which the parser noticed the problem. In the
// two-destructor case the error is at character 45, the class's closing brace, because the second
// destructor is read to its end before it is refused. For "class A[T { }" it is character 11, the
// "{" found in place of "]".
INSTANTIATE_TEST_SUITE_P(Classes, DeclarationErrorTest, testing::Values(
    ParseErrorCase{"class player { }", ClassNameNotFound,
                   "Class declaration is missing or invalid (we were unable to find the class name). Upper-camel case "
                   "names are required here (use 'Player' instead of 'player').", 1, 7},
    ParseErrorCase{"class A var X", ClassBodyNotFound,
                   "Class declaration 'A' does not have an opening '{'. We found 'var' but we expected to find '{'.",
                   1, 9},
    // At the end of the input the error points at the last token.
    ParseErrorCase{"class A {", ClassBodyNotComplete,
                   "Class declaration 'A' does not have a closing '}'. We found 'End' but we expected to find '}'.",
                   1, 9},
    ParseErrorCase{"class A[] { }", TemplateArgumentNotFound, "The argument to a template type was not found.", 1, 9},
    ParseErrorCase{"class A[T { }", TemplateTypeArgumentsNotComplete,
                   "Arguments for a templated type were provided, but were never closed or completed. We found '{' but "
                   "we expected to find ']'.", 1, 11},
    ParseErrorCase{"class A { destructor() { } destructor() { } }", OnlyOneDestructorAllowed,
                   "A class is only allowed to have one destructor (otherwise, which one would we call?).", 1, 45},
    ParseErrorCase{"class A { } }", ParsingNotComplete,
                   "Parsing could not be completed (we ran into something we didn't understand). The token we hit was "
                   "'}' with token type 'EndScope'.", 1, 13}));

INSTANTIATE_TEST_SUITE_P(Variables, DeclarationErrorTest, testing::Values(
    ParseErrorCase{"class A { var class : Integer; }", VariableNameNotFound,
                   "Variable declaration has a missing or invalid name. Note: 'class' is a keyword and cannot be used "
                   "as a name.", 1, 15},
    // A missing ";" at a line's end is reported at that line's last token.
    ParseErrorCase{"class A\n{\n  var X : Integer = 1\n}", VariableInitializationNotComplete,
                   "Variable declaration 'X' is missing a semicolon or the initialization expression is invalid. We "
                   "found '}' but we expected to find ';'.", 3, 21},
    ParseErrorCase{"class A { var X = 1; }", MemberVariableTypesCannotBeInferred,
                   "The type of a member variable 'X' cannot be inferred.", 1, 17},
    ParseErrorCase{"class A { var X : = 1; }", VariableTypeNotFound,
                   "Variable declaration 'X' has a type specifier ':' but is missing the type declaration.", 1, 19},
    ParseErrorCase{"class A { var X : Integer = ; }", VariableInitialValueNotFound,
                   "Variable declaration 'X' has a missing or invalid initialization value.", 1, 29},
    ParseErrorCase{"class A { var X : Integer { set { } get { } } }", GetFoundAfterSet,
                   "When writing the property 'X', the 'get' must always come before the 'set', just for the sake of "
                   "consistency.", 1, 41},
    ParseErrorCase{"class A { var X : Integer { get { } ) }", PropertyDeclarationNotComplete,
                   "The declaration of the property 'X' must be closed by an ending '}'. We found ')' but we expected "
                   "to find '}'.", 1, 37},
    ParseErrorCase{"class A { [Static][Virtual] var X : Integer; }", StaticCannotBeVirtual,
                   "The function or property 'X' marked as Static cannot also be marked as Virtual.", 1, 35}));

// The cases follow the order in which a function is read: name, argument list, return type, body.
// Unlike an enum's values, parameters may not end in a comma: "Integer,)" fails at the ")" on
// character 34. The last three cases cover the conflicting pairs of Static, Virtual and Override;
// they are reported at the "(" after the name, which the message has to quote.
INSTANTIATE_TEST_SUITE_P(Functions, DeclarationErrorTest, testing::Values(
    ParseErrorCase{"class A { function jump() { } }", FunctionNameNotFound,
                   "Function declaration is missing a name. Upper-camel case names are required here (use 'Jump' "
                   "instead of 'jump').", 1, 20},
    ParseErrorCase{"class A { function F { } }", FunctionArgumentListNotFound,
                   "Function declaration 'F' is missing the argument list opening '('. We found '{' but we expected to "
                   "find '('.", 1, 22},
    ParseErrorCase{"class A { function F(a : Integer { } }", FunctionArgumentListNotComplete,
                   "Function declaration 'F' has an invalid argument list. We found '{' but we expected to find "
                   "')'.", 1, 34},
    ParseErrorCase{"class A { function F(a : Integer,) { } }", FunctionParameterNotFound,
                   "An argument specified (,) was found, but no parameter was defined to the right of it.", 1, 34},
    ParseErrorCase{"class A { function F(a Integer) { } }", ParameterTypeSpecifierNotFound,
                   "Parameter declaration 'a' is missing the type specifier ':'. We found 'UpperIdentifier' but we "
                   "expected to find ':'.", 1, 24},
    ParseErrorCase{"class A { function F(a :) { } }", ParameterTypeNotFound,
                   "Parameter declaration 'a' has a type specifier ':' but is missing the type declaration.", 1, 25},
    ParseErrorCase{"class A { function F() : { } }", FunctionReturnTypeNotFound,
                   "Function declaration 'F' has a return type specifier ':' but is missing the return type "
                   "declaration.", 1, 26},
    ParseErrorCase{"class A { function F() }", FunctionBodyNotFound,
                   "Function declaration 'F' does not have an opening '{'. We found '}' but we expected to find '{'.",
                   1, 24},
    ParseErrorCase{"class A { function F() { ) }", FunctionBodyNotComplete,
                   "Function declaration 'F' does not have a closing '}'. We found ')' but we expected to find '}'.", 1,
                   26},
    ParseErrorCase{"class A { [Static][Virtual] function F() { } }", StaticCannotBeVirtual,
                   "The function or property 'F' marked as Static cannot also be marked as Virtual.", 1, 39},
    ParseErrorCase{"class A { [Virtual][Override] function F() { } }", UnnecessaryVirtualAndOverride,
                   "When marking the method 'F' as overriding, it is unnecessary to also mark it as Virtual.", 1, 41},
    ParseErrorCase{"class A { [Static][Override] function F() { } }", StaticCannotBeOverriding,
                   "The function or property 'F' marked as Static cannot also be marked as Override (because it can't "
                   "be virtual).", 1, 40}));

// Constructors and destructors have no written name, so the function errors are reused with
// 'Constructor' or 'Destructor' in its place. "this()" straight after ":" is not taken as an
// initializer, so the parser expects the body and reports a missing "{". A second "base" is
// reported at the comma before it, character 41, not at "base" itself on 43.
INSTANTIATE_TEST_SUITE_P(Constructors, DeclarationErrorTest, testing::Values(
    // "this" is an initializer only after "base" and ",".
    ParseErrorCase{"class A { constructor() : this() { } }", FunctionBodyNotFound,
                   "Function declaration 'Constructor' does not have an opening '{'. We found 'LowerIdentifier' but we "
                   "expected to find '{'.", 1, 27},
    ParseErrorCase{"class A { constructor() : base(), this(), base() { } }", BaseClassInitializerMustComeFirst,
                   "To make the order of operations very clear, the base class initializer must come before any other "
                   "initailizers (such as this).", 1, 41},
    ParseErrorCase{"class A { constructor() : base { } }", FunctionCallExpectedAfterInitializer,
                   "We expect a function call after any initializer (base, this, member initialization, etc).", 1, 32},
    ParseErrorCase{"class A { destructor { } }", FunctionArgumentListNotFound,
                   "Function declaration 'Destructor' is missing the argument list opening '('. We found '{' but we "
                   "expected to find '('.", 1, 22}));

// One case for each part of "sends EventName : EventType;", in reading order, so each source is
// correct up to the part it lacks. The missing semicolon is reported at the "}" on character 30,
// because that token stands on the same line as the statement; compare the multi-line case under
// Variables.
INSTANTIATE_TEST_SUITE_P(Sends, DeclarationErrorTest, testing::Values(
    ParseErrorCase{"class A { sends died : Event; }", SendsEventStatementNameNotFound,
                   "In a 'sends' statement, we expect to see 'sends EventName : EventType;'. The name was not found. "
                   "Upper-camel case names are required here (use 'Died' instead of 'died').", 1, 17},
    ParseErrorCase{"class A { sends Died; }", SendsEventStatementTypeSpecifierNotFound,
                   "In a 'sends Died' statement, we expect to see 'sends EventName : EventType;'. The event type "
                   "specifier ':' was not found.", 1, 21},
    ParseErrorCase{"class A { sends Died : ; }", SendsEventStatementTypeNotFound,
                   "In a 'sends Died' statement, we expect to see 'sends EventName : EventType;'. The event type was "
                   "not found.", 1, 24},
    ParseErrorCase{"class A { sends Died : Event }", SendsEventStatementNotComplete,
                   "In a 'sends Died' statement, we expect to see 'sends EventName : EventType;'. The statement was "
                   "not complete (probably missing a ';'). We found '}' but we expected to find ';'.", 1, 30}));

// A missing comma has no error of its own: after "Red" without a comma the list counts as
// finished, so "Green" on character 18 is reported where "}" was expected. A value after "=" must
// be an integer literal; the name of another enum value is refused.
INSTANTIATE_TEST_SUITE_P(Enums, DeclarationErrorTest, testing::Values(
    ParseErrorCase{"enum color { }", EnumNameNotFound,
                   "Enum declaration is missing a name. Upper-camel case names are required here (use 'Color' instead "
                   "of 'color').", 1, 6},
    ParseErrorCase{"enum Color Red", EnumBodyNotFound,
                   "Enum declaration 'Color' does not have an opening '{'. We found 'UpperIdentifier' but we expected "
                   "to find '{'.", 1, 12},
    ParseErrorCase{"enum Color { Red = Green }", EnumValueRequiresIntegerLiteral,
                   "When assigning a specific value to 'Red' by using '=', you must specify an integer literal (e.g. "
                   "5). We found 'UpperIdentifier' but we expected to find 'IntegerLiteral'.", 1, 20},
    ParseErrorCase{"enum Color { Red Green }", EnumBodyNotComplete,
                   "Enum declaration 'Color' does not have a closing '}'. We found 'UpperIdentifier' but we expected "
                   "to find '}'.", 1, 18}));

// AttributesNotAttached points at the "[" of the stray attribute, not at the token where the
// parser gave up, as with character 26 for "[Static] return;". The message speaks of the program's
// scope even when the attribute was left in a function or class body. A "sends" statement takes no
// attributes, and one left at the end of class A is not handed on to class B.
INSTANTIATE_TEST_SUITE_P(Attributes, DeclarationErrorTest, testing::Values(
    ParseErrorCase{"[Serialized", AttributeNotComplete,
                   "The attribute 'Serialized' was not completed (missing ']'). We found 'End' but we expected to find "
                   "']'.", 1, 2},
    ParseErrorCase{"[serialized] class A { }", AttributeTypeNotFound,
                   "The attribute type was not found. Upper-camel case names are required here (use 'Serialized' "
                   "instead of 'serialized').", 1, 2},
    ParseErrorCase{"class A { }\n[Serialized]", AttributesNotAttached,
                   "Attributes were left at the end of the scope of the program and could not be attached to anything.",
                   2, 1},
    // Attributes that no declaration follows do not wait for a later one.
    ParseErrorCase{"class A { function F() { [Static] return; } function G() { } }", AttributesNotAttached,
                   "Attributes were left at the end of the scope of the program and could not be attached to anything.",
                   1, 26},
    ParseErrorCase{"class A { function F() { [Static] } function G() { } }", AttributesNotAttached,
                   "Attributes were left at the end of the scope of the program and could not be attached to anything.",
                   1, 26},
    ParseErrorCase{"class A { [Static] sends Died : Event; }", AttributesNotAttached,
                   "Attributes were left at the end of the scope of the program and could not be attached to anything.",
                   1, 11},
    ParseErrorCase{"class A { [Hidden] } class B { }", AttributesNotAttached,
                   "Attributes were left at the end of the scope of the program and could not be attached to anything.",
                   1, 11}));

}  // namespace
}  // namespace Mivra
