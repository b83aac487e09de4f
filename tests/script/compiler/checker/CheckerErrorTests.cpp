/*
 * Checks the errors that the checker raises: their text, the place they point at, and the order in
 * which several of them arrive. Most cases are rows of CheckErrorCase that run through one
 * parameterised test, where ExpectedText turns the row into the full report and ExpectFirstError
 * checks the source in both modes. Positions are counted from the start of the whole source line,
 * so a change to a row's script, or to a helper that puts text before it, moves the expected
 * character. The tests written out one by one cover what a single row cannot: several files, other
 * libraries, types with alike hashes, and the order of errors.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CheckSource.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/Variable.hpp"

namespace Mivra {
namespace {

// Source on one line that fails to check, where its first error points, the function the
// location names (empty for none), the message, and the character of the "See" location of the
// same file (0 for none).
struct CheckErrorCase {
    std::string code;
    // Counted from 1 over the whole source. In "class A {} class A {}" the second class follows 11
    // characters, so its error is expected at 12.
    int32_t character;
    // A constructor goes by the name "[Constructor]" here. Errors in declarations, such as a
    // member's unknown type or a field's initial value, name no function and leave this empty.
    std::string function;
    // Only the message itself: the indentation before it and the line break after it are added by
    // ExpectedText.
    std::string message;
    // Zero can stand for "none" because characters are counted from 1, and as the default it lets
    // rows without a second location leave it out.
    int32_t seeCharacter = 0;
};

// GoogleTest finds this function by the type of its argument and uses it to print a row, so that a
// failing case shows its script.
void PrintTo(const CheckErrorCase& error, std::ostream* out) { *out << error.code; }

std::string ExpectedText(const CheckErrorCase& error) {
    std::string location = "  In Test.mv at line 1, character " + std::to_string(error.character);
    if (!error.function.empty()) location += " (within function " + error.function + ")";
    std::string text = location + ":\n    " + error.message + "\n";
    if (error.seeCharacter != 0)
        text += "      See  In Test.mv at line 1, character " + std::to_string(error.seeCharacter);
    return text;
}

// The first error stops the check. In tolerant mode it is raised all the same, and every stage
// goes on to its end with what it could not resolve.
void ExpectFirstError(const std::string& code, const std::string& text) {
    // The first pass uses the default arguments, under which a raised error makes the check fail.
    std::unique_ptr<CheckedSource> checked = CheckCode(code);
    EXPECT_FALSE(checked->passed);
    EXPECT_TRUE(checked->errors.WasError);
    EXPECT_EQ(checked->FirstError(), text);
    // The last argument turns on tolerant mode, and the module has to be spelled out to reach it.
    // Here passed is true although an error was raised, since it tells that the stages ran to
    // their end. The first error must read the same as before: what the checker goes on to report
    // may come after it but not ahead of it.
    std::unique_ptr<CheckedSource> tolerated = CheckCode(code, NativesModule(), true);
    EXPECT_TRUE(tolerated->passed);
    EXPECT_EQ(tolerated->FirstError(), text);
}

// The chain's first type past 256 levels of base classes and structs held by value is refused
// where it is declared, whatever order the chain is declared in.
CheckErrorCase TooDeep(const std::string& code, const std::string& refusedDeclaration) {
    // find counts from 0 and positions from 1, hence the + 1. Callers end the searched text with a
    // space, so that "class C257 " cannot match a longer number. Were the declaration absent from
    // the code, the expected character would come out as 0, which no real location has, and the
    // test would fail.
    return {code, static_cast<int32_t>(code.find(refusedDeclaration)) + 1, "",
            "An error occurred: 'Base classes and structs held by value are nested more than 256 levels deep.'"};
}

// The first types and the patterns from which TypeChain builds its chains: <n> becomes the number
// of the type itself and <m> that of the type before it, so DerivedClass gives "class C1 : C0 {}"
// and so on.
const std::string ClassRoot = "class C0 {}";
const std::string DerivedClass = "class C<n> : C<m> {}";
const std::string StructRoot = "struct S0 { var X : Integer; }";
// Besides the struct it holds, each link has a member of its own, so the nested struct is not the
// first thing in it.
const std::string HoldingStruct = "struct S<n> { var Y : Integer; var Inner : S<m>; }";

// Has no state of its own; it only ties the parameter type to the suites below.
class CheckErrorTest : public testing::TestWithParam<CheckErrorCase> {};

// One body serves each suite below, so a new error case needs only a new row, in the suite where
// it belongs.
TEST_P(CheckErrorTest, RaisesTheFirstErrorWhereItLies) { ExpectFirstError(GetParam().code, ExpectedText(GetParam())); }

// When a name is taken, the error lies at the later declaration and See at the earlier one. An
// unknown type is reported at the member that uses it, not at the type's name: character 11 is the
// var. For a number that runs out, the first value without room is named: after A = 2147483646, B
// still gets 2147483647 and C is refused. In the flags row, B and G both reach bit 31 and are
// accepted; only H, which would double G, is refused.
INSTANTIATE_TEST_SUITE_P(
    Declarations, CheckErrorTest,
    testing::Values(
        CheckErrorCase{"class A {} class A {}", 12, "",
                       "A type with the same name 'A' has already been defined in the 'Test' library.", 1},
        CheckErrorCase{"class B[T] {} enum B { X }", 15, "",
                       "A type with the same name 'B' has already been defined in the 'Test' library.", 1},
        CheckErrorCase{"class A { var X : Integer; var X : Real; }", 28, "",
                       "A member with the same name 'X' has already been defined.", 11},
        CheckErrorCase{"class A { var X : Integer { get { return 1; } } var X : Real; }", 49, "",
                       "A member with the same name 'X' has already been defined.", 11},
        CheckErrorCase{"enum E { A, B, A }", 16, "",
                       "A value of the same name 'A' has already been declared in the enum 'E'. Names must only be "
                       "used once."},
        CheckErrorCase{"[Tag(1, x)] class A {}", 9, "",
                       "All arguments given to an attribute must be literals (numbers, strings, true/false, or "
                       "null)."},
        CheckErrorCase{"class A {} class B : A { constructor() {} }", 26, "",
                       "Since 'B' inherits from 'A' (the base type), we require a base initializer after the "
                       "constructor."},
        CheckErrorCase{"struct S { var T : T2; } struct T2 { var S : S; }", 38, "",
                       "A cycle of composition was detected. Eg. Type A includes Type B, Type B includes Type C, "
                       "and Type C includes Type A (which is illegal)."},
        CheckErrorCase{"class A : B {} class B : A {}", 1, "",
                       "A cycle of composition was detected. Eg. Type A includes Type B, Type B includes Type C, "
                       "and Type C includes Type A (which is illegal)."},
        CheckErrorCase{"class A {} class B : A, A {}", 12, "", "A class can only inherit from a single base class."},
        CheckErrorCase{"class A : any {}", 1, "",
                       "The type 'any' cannot be a base type: only classes and structs can be inherited from."},
        CheckErrorCase{"enum E { A = 2147483646, B, C, D }", 29, "",
                       "The value 'C' of the enum 'E' would come after 2147483647, the largest Integer; give it a "
                       "value with '='."},
        CheckErrorCase{"flags F { A = 1073741824, B, C = 0, D, E = 1073741824, G, H }", 59, "",
                       "The value 'H' of the flags 'F' would double a value whose bit 31 is set, the last bit of an "
                       "Integer; a flags type has room for 32 bits."},
        CheckErrorCase{"enum E : Integer { A }", 1, "", "The enum 'E' names a base type, but enums cannot inherit."},
        CheckErrorCase{"struct S : EventData {}", 1, "",
                       "The struct 'S' cannot inherit from the class 'EventData': a struct is copied by value, so "
                       "its base must be a struct too."},
        CheckErrorCase{"class A {} struct S : A {}", 12, "",
                       "The struct 'S' cannot inherit from the class 'A': a struct is copied by value, so its base "
                       "must be a struct too."},
        CheckErrorCase{"class A { [Static] var X : Integer; }", 20, "",
                       "The variable 'X' is marked as Static, but static variables are not supported; keep shared "
                       "values in an object."},
        CheckErrorCase{"class A { function F(this : Integer) {} }", 11, "",
                       "A local variable (or parameter) with the same name 'this' has already been defined (or you "
                       "attempted to name your parameter a reserved name, such as 'this')."},
        CheckErrorCase{"class A { function F(a : Integer, a : Real) {} }", 35, "",
                       "A local variable (or parameter) with the same name 'a' has already been defined (or you "
                       "attempted to name your parameter a reserved name, such as 'this')."},
        CheckErrorCase{"class A { function F() {} function F() {} }", 27, "",
                       "Two methods of the same name 'F' have the exact same signature, this is not allowed."},
        CheckErrorCase{"class A { var X : ref A; }", 11, "",
                       "References (using the 'ref' keyword) can only be made to named value types, such as "
                       "'struct' types or primitives. 'A' is not a named value type."},
        CheckErrorCase{"class A { var X : Foo; }", 11, "", "The type 'Foo' was referenced, but could not be found."},
        CheckErrorCase{"class A { function F(d : delegate (a : Foo)) {} }", 11, "",
                       "The type 'Foo' was referenced, but could not be found."},
        CheckErrorCase{"struct S { var N : String; }", 12, "",
                       "The struct 'S' can only contain value types (other structs or primitive values). The member "
                       "'N' is not a value type."}));

// 258 types are numbered 0 to 257, and type 257 is the first with more than 256 levels. A chain of
// 300 declared deepest first still names C257, although C299 stands ahead of it in the source. In
// the mixed chain S59 has 59 levels and D0, which holds it, has 60; D196 then has exactly 256, so
// D197 is the one refused.
INSTANTIATE_TEST_SUITE_P(
    Nesting, CheckErrorTest,
    testing::Values(TooDeep(TypeChain(ClassRoot, DerivedClass, 258), "class C257 "),
                    TooDeep(TypeChain(ClassRoot, DerivedClass, 300, true), "class C257 "),
                    TooDeep(TypeChain(StructRoot, HoldingStruct, 258), "struct S257 "),
                    TooDeep(TypeChain(StructRoot, HoldingStruct, 258, true), "struct S257 "),
                    // Both kinds of level count together: D0 holds 60 levels of structs.
                    TooDeep(TypeChain(StructRoot, HoldingStruct, 60) +
                                TypeChain("class D0 { var Parts : S59; }", "class D<n> : D<m> {}", 200),
                            "class D197 ")));

// An error inside an instance points into the template's body, at the member that could not be
// made, and not at the class that asked for the instance: character 14 is the first member of L, W
// or B. The last row grows by doubling: T13 names two instances of T12, each of those two of T11,
// down to 8192 of T0, which is 16383 in all and well past 4096. Box and Array keep the arguments
// different, so that no two of these instances are one and the same.
INSTANTIATE_TEST_SUITE_P(
    Templates, CheckErrorTest,
    testing::Values(CheckErrorCase{"class A { var X : Nothing[Integer]; }", 11, "",
                                   "The type 'Nothing[Integer]' was referenced, but could not be found."},
                    CheckErrorCase{"class A { var X : Pair[Integer]; }", 11, "",
                                   "We expected 2 template arguments but were only given 1."},
                    CheckErrorCase{"class H[T] {} class A { var X : H[Integer, Real]; }", 1, "",
                                   "We expected 1 template arguments but were only given 2."},
                    CheckErrorCase{"class A { var X : Broken[Integer]; }", 11, "",
                                   "An internal error occurred: 'Unable to instantiate template via callback.'"},
                    CheckErrorCase{"class W[C] { var X : C[Integer]; } class A { var Y : W[any]; }", 14, "",
                                   "It's complicated. I am really sorry, but it's just complicated."},
                    CheckErrorCase{"class W[C] { var X : C[Integer]; } class A { var Y : W[Box[Real]]; }", 14, "",
                                   "It's complicated. I am really sorry, but it's just complicated."},
                    CheckErrorCase{"class A { var X : Box[Foo]; }", 11, "",
                                   "The type 'Foo' was referenced, but could not be found."},
                    // Each instance names a longer one: the nesting ends at the member that goes too deep.
                    CheckErrorCase{"class L[T] { var Next : L[L[T]]; } class A { var X : L[Integer]; }", 14, "",
                                   "The template instance 'L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L[L"
                                   "[L[L[L[L[Integer]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]' needs template instances "
                                   "nested more than 32 levels deep."},
                    // Each instance names two of twice the length: the names end at the member that names
                    // one too long.
                    CheckErrorCase{"class B[T] { var M : Pair[T, B[Pair[T, T]]]; } class A { var X : B[Integer]; }",
                                   14, "",
                                   "The name of a template instance would be longer than 1024 characters; it begins "
                                   "'Pair[Pair[Pair[Pair[Pair[Pair[Pair[Integer, Integer], Pair[Integer, Integer]], "
                                   "P'."},
                    // Each template names two instances of the one before: the instances end at the one
                    // past the limit.
                    CheckErrorCase{TypeChain("class T0[X] { var V : X; }",
                                             "class T<n>[X] { var A : T<m>[Box[X]]; var B : T<m>[Array[X]]; }", 14) +
                                       " class A { var X : T13[Real]; }",
                                   42, "",
                                   "The program needs more than 4096 template instances; the last one is "
                                   "'T0[Box[Array[Array[Array[Array[Array[Array[Array[Array[Array[Box[Box[Box["
                                   "Real]]]]]]]]]]]]]]'."}));

// InFunction puts the body at character 26.
INSTANTIATE_TEST_SUITE_P(
    Statements, CheckErrorTest,
    testing::Values(
        CheckErrorCase{InFunction("break;"), 26, "F",
                       "A break statement was used, but we couldn't find the loop that it was breaking out of."},
        CheckErrorCase{InFunction("while (true) { loop { break 3; } }"), 48, "F",
                       "A break statement was used, but we couldn't find the loop that it was breaking out of."},
        CheckErrorCase{InFunction("continue;"), 26, "F",
                       "A continue statement was used, but we couldn't find the loop that it was continuing from."},
        CheckErrorCase{InFunction("if (1) { }"), 26, "F",
                       "The expression resulted in a 'Integer'. Any condition must result in a Boolean (true/false) "
                       "type."},
        CheckErrorCase{InFunction("if (true) { } else if (\"x\") { }"), 40, "F",
                       "The expression resulted in a 'String'. Any condition must result in a Boolean (true/false) "
                       "type."},
        CheckErrorCase{InFunction("do { } while (1.0)"), 26, "F",
                       "The expression resulted in a 'Real'. Any condition must result in a Boolean (true/false) "
                       "type."},
        CheckErrorCase{InFunction("delete 1;"), 33, "F", "Unable to delete a non reference type."},
        CheckErrorCase{InFunction("var a = 1; if (true) { var a = 2; }"), 49, "F",
                       "A local variable (or parameter) with the same name 'a' has already been defined (or you "
                       "attempted to name your parameter a reserved name, such as 'this')."},
        CheckErrorCase{InFunction("var this = 1;"), 26, "F",
                       "A local variable (or parameter) with the same name 'this' has already been defined (or you "
                       "attempted to name your parameter a reserved name, such as 'this')."},
        CheckErrorCase{InFunction("b = 1;"), 26, "F",
                       "The variable 'b' could not be found. If the variable was defined above, but is in a nested "
                       "scope, then we cannot access it."},
        CheckErrorCase{InFunction("if (true) { var b = 1; } b = 2;"), 51, "F",
                       "The variable 'b' could not be found. If the variable was defined above, but is in a nested "
                       "scope, then we cannot access it."},
        CheckErrorCase{"class A { function F(b : Integer) { } function G() { b = 1; } }", 54, "G",
                       "The variable 'b' could not be found. If the variable was defined above, but is in a nested "
                       "scope, then we cannot access it."},
        CheckErrorCase{"class A { [Static] function F() { this.G(); } function G() {} }", 35, "F",
                       "The variable 'this' could not be found. If the variable was defined above, but is in a "
                       "nested scope, then we cannot access it."},
        CheckErrorCase{"class A { function F() : Integer { if (true) { return 1; } } }", 11, "F",
                       "A function is declared to return a type, yet not all code paths through the function result "
                       "in it returning something."},
        CheckErrorCase{"class A { function F() : Integer { while (true) { return 1; } } }", 11, "F",
                       "A function is declared to return a type, yet not all code paths through the function result "
                       "in it returning something."},
        CheckErrorCase{"class A { function F() : Integer { return \"x\"; } }", 36, "F",
                       "The 'String' type of the return value did not match the function's 'Integer' return type."},
        CheckErrorCase{"class A { function F() : Integer { return; } }", 36, "F",
                       "The return statement is expected to return a 'Integer' value, since the function declares "
                       "it so (the ':' at the end specifies the return type)."},
        CheckErrorCase{InFunction("return 5;"), 26, "F",
                       "The return statement was not expected to return a 'Integer' value, since the function does "
                       "not declare it (no ':' at the end)."},
        CheckErrorCase{InFunction("return; var a = 1;"), 34, "F",
                       "The statement will not get hit because all code paths return before it would get to it. "
                       "Use 'debug return' to exit early for debugging purposes."},
        CheckErrorCase{InFunction("if (true) { return; } else { throw Exception(); } var a = 1;"), 76, "F",
                       "The statement will not get hit because all code paths return before it would get to it. "
                       "Use 'debug return' to exit early for debugging purposes."},
        CheckErrorCase{InFunction("throw 1;"), 32, "F",
                       "The exception we're throwing must derive from the 'Exception' type."},
        CheckErrorCase{InFunction("var a : Integer = \"x\";"), 26, "F",
                       "The value being assigned to 'a' must be of type 'Integer'. Its type is 'String'."},
        CheckErrorCase{"class A { var X : Integer = true; }", 11, "",
                       "The value being assigned to 'X' must be of type 'Integer'. Its type is 'Boolean'."},
        CheckErrorCase{"class A { [Static] function G(x : Integer) {} function F() { var d : delegate () = A.G; } }",
                       62, "F",
                       "The value being assigned to 'd' must be of type 'delegate ()'. Its type is 'delegate (x : "
                       "Integer)'."},
        CheckErrorCase{"class A { var X : A = this; }", 23, "",
                       "The variable 'this' could not be found. If the variable was defined above, but is in a "
                       "nested scope, then we cannot access it."}));

// With the body at character 26, the value in "var a = 1 + true;" stands at 34 and the error at
// 36, on the operator. A missing member after this is reported at the dot: "this.Nothing()" gives
// 30. An assignment yields a value that can be written but not read, so "(a = 2)" is accepted by
// itself and refused only where b would take its value, with the error on the inner "=".
INSTANTIATE_TEST_SUITE_P(
    Expressions, CheckErrorTest,
    testing::Values(
        CheckErrorCase{InFunction("var a = 1 + true;"), 36, "F",
                       "The binary '+' operator 'Positive / Add' is not valid with 'Integer' and 'Boolean'."},
        CheckErrorCase{InFunction("var a = 1 as A;"), 39, "F",
                       "Attempting to cast between two unrelated types 'Integer' and 'A' (like trying to convert a "
                       "car into an apple)."},
        CheckErrorCase{InFunction("var a = -\"x\";"), 34, "F",
                       "The unary operation is not valid on the type 'String'."},
        CheckErrorCase{InFunction("var a = local A();"), 34, "F",
                       "The 'local' keyword can only be used to create value types (primitves and 'struct' types). "
                       "'A' is not a value type."},
        CheckErrorCase{InFunction("var s = Sealed();"), 34, "F",
                       "The type 'Sealed' can only be created outside of Mivra."},
        CheckErrorCase{InFunction("this.Nothing();"), 30, "F",
                       "A member by the name of 'Nothing' (either a function or a variable) could not be found."},
        CheckErrorCase{InFunction("var w = Widget.Doubled;"), 34, "F",
                       "A member by the name of 'Doubled' (either a function or a variable) could not be found."},
        CheckErrorCase{InFunction("var d = @this.F;"), 34, "F",
                       "The property delegate operator '@' only works on properties (which also includes data "
                       "members)."},
        CheckErrorCase{"class A { var P : Integer { } function F() { var d = @this.P; } }", 54, "F",
                       "The property delegate operator '@' requires the property to have either a 'get' or 'set' "
                       "(or both). The property 'P' has neither."},
        CheckErrorCase{"class A { var P : Integer { set { } } function F() { var d = this.P; } }", 66, "F",
                       "An attempt was made to read from a write only value."},
        CheckErrorCase{"class A { var P : Integer { get { return 1; } } function F() { this.P = 2; } }", 68, "F",
                       "An attempt was made to write to a read only value."},
        CheckErrorCase{InFunction("1 = 2;"), 26, "F", "An attempt was made to write to a read only value."},
        CheckErrorCase{InFunction("var a = 1; var b = (a = 2);"), 48, "F",
                       "An attempt was made to read from a write only value."}));

// The class is left open on purpose: each row adds its own functions and the closing brace. The
// text is 113 characters long, so what a row adds begins at character 114. In "function F() {
// this.G(true); } }" the parenthesis of the call has 21 characters before it, which puts the error
// at 135. Changing this text shifts the positions of all rows that use it.
const char OverloadsOfG[] =
    "class A { function G(a : Integer) {} function G(a : String, b : Real) {} function G() : Boolean { return true; } ";

// Each of these errors points at the opening parenthesis of the call, not at the name before it:
// in "var a = A(1);" the A stands at 34 and the error at 35. When no overload fits, the message
// first shows the call with the types of its arguments, and with a name where one was given, then
// the choices in the order of their declaration. A call through a variable knows no function name
// and is reported as 'delegate'.
INSTANTIATE_TEST_SUITE_P(
    Calls, CheckErrorTest,
    testing::Values(
        CheckErrorCase{"class A { constructor() : base() {} }", 31, "[Constructor]",
                       "A base class initializer can only be called when your class 'A' inherits from another class."},
        CheckErrorCase{InFunction("var a = 1; a();"), 38, "F",
                       "The left hand side of a function call () must be a callable type, like a function or "
                       "delegate."},
        CheckErrorCase{InFunction("var a = A(1);"), 35, "F", "The type 'A' has no constructors that take arguments."},
        CheckErrorCase{"class A {} class B : A { constructor() : base() {} }", 46, "[Constructor]",
                       "The type 'A' has no constructors that take arguments."},
        CheckErrorCase{InFunction("var w = Widget();"), 40, "F",
                       "The native type 'Widget' has no constructors and cannot be created."},
        CheckErrorCase{"class B : Widget { constructor() : base() {} }", 40, "[Constructor]",
                       "The native type 'Widget' has no constructors and cannot be created."},
        CheckErrorCase{std::string(OverloadsOfG) + "function F() { this.G(true); } }", 135, "F",
                       "The function 'G' exists, but could not be resolved since the types of the arguments used did "
                       "not match. The arguments you gave were: \n\n  G(Boolean)\n\nThe possible choices were: \n\n"
                       "  G(a : Integer)\n  G(a : String, b : Real)\n  G() : Boolean"},
        CheckErrorCase{std::string(OverloadsOfG) + "function F() { this.G(c: 1); } }", 135, "F",
                       "The function 'G' exists, but could not be resolved since the types of the arguments used did "
                       "not match. The arguments you gave were: \n\n  G(c : Integer)\n\nThe possible choices were: \n\n"
                       "  G(a : Integer)\n  G(a : String, b : Real)\n  G() : Boolean"},
        CheckErrorCase{"class A { constructor(a : Integer) {} function F() { var a = A(\"x\"); } }", 63, "F",
                       "The function '[Constructor]' exists, but could not be resolved since the types of the "
                       "arguments used did not match. The arguments you gave were: \n\n  [Constructor](String)\n\n"
                       "The possible choices were: \n\n  [Constructor](a : Integer)"},
        CheckErrorCase{"class A { function G(a : Integer) {} function F() { var d = this.G; d(\"x\", 2); } }", 70, "F",
                       "The function 'delegate' exists, but could not be resolved since the types of the arguments "
                       "used did not match. The arguments you gave were: \n\n  delegate(String, Integer)\n\nThe "
                       "possible choices were: \n\n  delegate(a : Integer)"}));

// Forms that the code generator cannot turn into code are refused here, where the script can be
// told why.
INSTANTIATE_TEST_SUITE_P(
    Unsupported, CheckErrorTest,
    testing::Values(
        CheckErrorCase{"class A { constructor() {} } class B : A { constructor(a : Integer) : base() {} "
                       "constructor() : base(), this(1) {} }",
                       109, "[Constructor]",
                       "Constructor 'this' initializers are not supported; let the constructors call a function that "
                       "they share."},
        CheckErrorCase{InFunction("var a = this[1];"), 38, "F",
                       "Indexers such as 'a[i]' are not supported; use the functions Get and Set."},
        CheckErrorCase{InFunction("var a : any = 1; var b = a.Foo;"), 52, "F",
                       "The members of an 'any' value cannot be reached, because its type is known only when the "
                       "code runs; cast it to its type first."}));

// A function of several overloads is refused where it is taken as a value, before anything that
// uses the value could be refused in other words.
INSTANTIATE_TEST_SUITE_P(
    OverloadsAsValues, CheckErrorTest,
    testing::Values(
        CheckErrorCase{std::string(OverloadsOfG) + "function F() { var g = this.G; } }", 141, "F",
                       "The function 'G' has several overloads, and only a call can choose one: it cannot be used as "
                       "a value."},
        CheckErrorCase{std::string(OverloadsOfG) + "function F() { var g = this.G; g(1); } }", 141, "F",
                       "The function 'G' has several overloads, and only a call can choose one: it cannot be used as "
                       "a value."},
        CheckErrorCase{std::string(OverloadsOfG) + "function F() { Console.WriteLine(this.G); } }", 151, "F",
                       "The function 'G' has several overloads, and only a call can choose one: it cannot be used as "
                       "a value."},
        CheckErrorCase{std::string(OverloadsOfG) +
                           "[Static] function Apply(d : delegate (a : Integer)) {} function F() { A.Apply(this.G); } }",
                       196, "F",
                       "The function 'G' has several overloads, and only a call can choose one: it cannot be used as "
                       "a value."},
        CheckErrorCase{"class A { [Static] function G(a : Integer) {} [Static] function G() {} "
                       "function F() { var g = A.G; } }",
                       95, "F",
                       "The function 'G' has several overloads, and only a call can choose one: it cannot be used as "
                       "a value."}));

// The literal is given as the script writes it, with its suffix and without a minus: for
// -2147483649 the message quotes 2147483649, and the error points one character past the minus.
std::string OutOfRange(const std::string& literal, const std::string& type) {
    return "The literal '" + literal + "' is outside the range of the type '" + type + "'.";
}

// The message carries the bare name, so it reads the same whether the parameters, the return type,
// a missing Virtual or an extra accessor is the reason; the rows tell these apart by their scripts
// alone.
std::string OverrideRefused(const std::string& name) {
    return "The function or property '" + name +
           "' is marked as Override, but no base class has a Virtual one of the same name and signature.";
}

// A function marked Override takes the place of a Virtual function of a base class of the same
// name and signature; any other is refused where it is declared.
INSTANTIATE_TEST_SUITE_P(
    Overrides, CheckErrorTest,
    testing::Values(
        CheckErrorCase{"class B { [Override] function F() {} }", 22, "", OverrideRefused("F")},
        CheckErrorCase{"class A { function F() {} } class B : A { [Override] function F() {} }", 54, "",
                       OverrideRefused("F")},
        CheckErrorCase{"class A { [Virtual] function F(x : Integer) {} } "
                       "class B : A { [Override] function F(x : Real) {} }",
                       75, "", OverrideRefused("F")},
        CheckErrorCase{"class A { [Virtual] function F() : Integer { return 1; } } "
                       "class B : A { [Override] function F() : Real { return 1; } }",
                       85, "", OverrideRefused("F")},
        CheckErrorCase{"class B : A { [Override] function F() {} } class A { [Static] function F() {} }", 26, "",
                       OverrideRefused("F")},
        CheckErrorCase{"class A { var X : Integer { get { return 1; } } } "
                       "class B : A { [Override] var X : Integer { get { return 2; } } }",
                       98, "", OverrideRefused("X")},
        CheckErrorCase{"class A { [Virtual] var X : Integer { get { return 1; } } } "
                       "class B : A { [Override] var X : Integer { get { return 2; } set { } } }",
                       126, "", OverrideRefused("X")}));

// The Virtual function may lie in any base, declared before or after the override, past a class
// that declares other overloads of the name; only its name and whole signature must match.
TEST(CheckerErrorTest, AnOverrideFindsTheVirtualFunctionInAnyBaseDeclaredAnywhere) {
    // B lies between C and A. Its own F() has another signature and must not stop the search for
    // the Virtual F of A. B also overrides P with a getter alone although A has both accessors,
    // which is allowed; the opposite, adding a set that the base does not have, is refused in the
    // last row above.
    const std::string bases = "class B : A { function F() {} [Override] var P : Integer { get { return 2; } } } "
                              "class A { [Virtual] function F(x : Integer) : Real { return 1; } "
                              "[Virtual] var P : Integer { get { return 1; } set { } } }";
    // C stands first in the source, ahead of both bases, so the override can be resolved only once
    // the later classes are known. An empty FirstError means that nothing was raised.
    EXPECT_EQ(CheckCode("class C : B { [Override] function F(x : Integer) : Real { return 2; } } " + bases)->FirstError(),
              "");
    // Only the return type differs from the line above, Integer where A declares Real, which is
    // enough to lose the match. Character 26 is the word function, after the attribute.
    EXPECT_EQ(CheckCode("class C : B { [Override] function F(x : Integer) : Integer { return 2; } } " + bases)
                  ->FirstError(),
              "  In Test.mv at line 1, character 26:\n    " + OverrideRefused("F") + "\n");
}

// Void has no value: an any cannot hold one, whichever way it is given.
INSTANTIATE_TEST_SUITE_P(
    VoidValues, CheckErrorTest,
    testing::Values(
        CheckErrorCase{InFunction("var m = 1; var a : any = ++m;"), 37, "F",
                       "The value being assigned to 'a' must be of type 'any'. Its type is 'Void'."},
        CheckErrorCase{InFunction("var m = 1; var a : any = 1; a = ++m;"), 56, "F",
                       "The binary '=' operator 'Assignment' is not valid with 'any' and 'Void'."},
        CheckErrorCase{InFunction("var m = 1; Console.WriteLine(++m);"), 54, "F",
                       "The function 'WriteLine' exists, but could not be resolved since the types of the arguments "
                       "used did not match. The arguments you gave were: \n\n  WriteLine(Void)\n\nThe possible "
                       "choices were: \n\n  WriteLine()\n  WriteLine(any)\n  WriteLine(any, any)\n  WriteLine(any, "
                       "any, any)\n  WriteLine(any, any, any, any)\n  WriteLine(any, any, any, any, any)"},
        CheckErrorCase{"class A { function G() {} function F() : any { return this.G(); } }", 48, "F",
                       "The 'Void' type of the return value did not match the function's 'any' return type."},
        CheckErrorCase{InFunction("var m = 1; var a = (++m) as any;"), 54, "F",
                       "Attempting to cast between two unrelated types 'Void' and 'any' (like trying to convert a "
                       "car into an apple)."}));

// A number literal means its value in its type or is refused where it is written; only a minus
// right before it lets it be the type's lowest value.
INSTANTIATE_TEST_SUITE_P(
    Literals, CheckErrorTest,
    testing::Values(
        CheckErrorCase{InFunction("var a = 2147483648;"), 34, "F", OutOfRange("2147483648", "Integer")},
        CheckErrorCase{InFunction("var a = 5 - 2147483648;"), 38, "F", OutOfRange("2147483648", "Integer")},
        CheckErrorCase{InFunction("var a = -2147483649;"), 35, "F", OutOfRange("2147483649", "Integer")},
        CheckErrorCase{InFunction("var a = -9223372036854775809d;"), 35, "F",
                       OutOfRange("9223372036854775809d", "DoubleInteger")},
        CheckErrorCase{InFunction("var a = 1e-3;"), 34, "F",
                       "The literal '1e-3' is of the type 'Integer', which holds whole numbers only, but its "
                       "exponent leaves a fraction; a literal written with a '.', such as 1.5e-3, is a real number."},
        CheckErrorCase{InFunction("var a = 1.0e39;"), 34, "F", OutOfRange("1.0e39", "Real")},
        CheckErrorCase{InFunction("var a = 1.0e-400d;"), 34, "F", OutOfRange("1.0e-400d", "DoubleReal")},
        CheckErrorCase{InFunction("var a = 1e5.5;"), 34, "F",
                       "The number '1e5.5' is not written as a number: digits, then optionally '.' and digits, "
                       "then optionally an exponent such as 'e-3', then the suffix 'd' of the double types."},
        CheckErrorCase{"enum E { A = 2147483648 }", 10, "", OutOfRange("2147483648", "Integer")},
        CheckErrorCase{"[Tag(1e99999)] class A {}", 6, "", OutOfRange("1e99999", "Integer")}));

TEST(CheckerErrorTest, TypeNamesTakenByAnotherLibraryNameThatLibrary) {
    std::unique_ptr<CheckedSource> checked = CheckCode("class Integer {}");
    EXPECT_EQ(checked->FirstError(),
              "  In Test.mv at line 1, character 1:\n    A type with the same name 'Integer' has already been defined "
              "in the 'Core' library.\n      See  In <Unknown> at line 1, character 1");
}

// A tolerant sink goes on after the collision: the script's class is made, and every use of the
// name, in a declaration or a body, before or after the class, names the script's own type.
TEST(CheckerErrorTest, ATypeNameTakenAnywayNamesTheScriptsTypeEverywhere) {
    // The three lines put one use of the name before the script's class and one after it. Tolerant
    // mode is needed, as otherwise the collision would end the check.
    std::unique_ptr<CheckedSource> checked = CheckCode(
        "class A { var X : Integer; function F(a : Integer) : Integer { var b : Integer = a; return b; } }\n"
        "class Integer {}\n"
        "class B { var Y : Integer; }",
        NativesModule(), true);
    // From here on the pointer is compared, not the name: the built-in type is called Integer too,
    // so equal names would prove nothing.
    BoundType* own = checked->FindType("Integer");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(checked->FindType("A")->GetInstanceField(Vorn::String("X"))->PropertyType, own);
    EXPECT_EQ(checked->FindType("B")->GetInstanceField(Vorn::String("Y"))->PropertyType, own);
    // The signature and the variable made for the parameter are looked at separately, because each
    // holds its own pointer to a type and both must have moved to the script's one.
    FunctionNode* f = checked->FindFunction("A", "F");
    EXPECT_EQ(f->DefinedFunction->FunctionType->Return, own);
    EXPECT_EQ(f->Parameters[0]->CreatedVariable->ResultType, own);
}

TEST(CheckerErrorTest, ModuleLibrariesWithOneTypeNameFailBeforeAnyClassIsMade) {
    // Two libraries that each offer a type called Thing. The collision lies between the modules
    // themselves, so it needs no script that mentions the name.
    Module module;
    for (const char* name : {"First", "Second"}) {
        LibraryBuilder builder{Vorn::String(name)};
        builder.CreateBoundType(Vorn::String("Thing"), BoundType::ReferenceType, 8, 0);
        module.PushBack(builder.CreateLibrary());
    }
    // The script is correct by itself and never uses Thing, so the only thing that can go wrong is
    // the set of modules.
    std::unique_ptr<CheckedSource> checked = CheckCode("class A {}", module);
    EXPECT_EQ(checked->FirstError(),
              "  In <Unknown> at line 1, character 1:\n    The type 'Thing' from the library 'Second' collides with "
              "another type of the same name from the library 'First'. Currently this is always an error, but in "
              "the future it will not be an error until someone tries to reference that type in their code.\n");
    // The class is missing because the check ended at the modules. Had the libraries been compared
    // only after the declarations, A would exist here.
    EXPECT_EQ(checked->FindType("A"), nullptr);
}

// A chain of base classes continued from another script library counts its levels there too.
TEST(CheckerErrorTest, BaseClassesOfOtherScriptLibrariesCountTowardsTheLimit) {
    // Declared before the project that reports into it, and therefore destroyed after it.
    CompilationErrors errors;
    Project first(&errors);
    // Gives C0 to C199, comfortably within the limit, so that the first library compiles without
    // an error.
    const std::string firstCode = TypeChain(ClassRoot, DerivedClass, 200);
    first.AddCodeFromString(Vorn::String(firstCode.c_str()), Vorn::String("First.mv"), nullptr);
    Module module = NativesModule();
    // The compiled library joins the natives, which is what lets the second script name C199 as a
    // base. The first project stays alive until the end of the test, past the check that uses its
    // types.
    module.PushBack(first.Compile(Vorn::String("First"), NativesModule(), false));
    // If the first library had failed, the second script would fail for want of C199 and say
    // nothing about the limit.
    ASSERT_FALSE(errors.WasError);
    const std::string code = TypeChain("class D0 : C199 {}", "class D<n> : D<m> {}", 100);
    // C199 has 199 levels and D0, derived from it, has 200. D56 then reaches 256 and D57 is the
    // first beyond. Were the count to start afresh in each library, the 100 classes here would all
    // pass.
    EXPECT_EQ(CheckCode(code, module)->FirstError(), ExpectedText(TooDeep(code, "class D57 ")));
}

// Names of 64 bytes whose hashes skip the byte that tells them apart: the types share their
// identity and are still different types.
std::string SampledAlike(char unsampled) { return "Shape" + std::string(57, 'x') + unsampled + "x"; }

// A getter with an empty body: the test below needs a property that could be found, not a value
// from it.
void GetNothing(Call&, ExceptionReport&) {}

TEST(CheckerErrorTest, TypesThatOnlyShareAnIdentityDoNotTakeEachOthersPlace) {
    // The two names differ in a single character, the one before the last, and that is the byte
    // which the hash leaves out.
    const std::string first = SampledAlike('A');
    const std::string second = SampledAlike('B');
    // Both classes have no base and no members, so nothing but the name sets them apart. Comparing
    // only their identity would take the assigned object for the declared type and raise no error.
    const std::string assigned =
        "class " + first + " {} class " + second + " { function F() { var b : " + second + " = new " + first + "(); } }";
    // The names are too long to count by hand, so the position is searched for; + 1 turns the
    // offset from 0 into a character from 1.
    EXPECT_EQ(CheckCode(assigned)->FirstError(),
              ExpectedText({assigned, static_cast<int32_t>(assigned.find("var b")) + 1, "F",
                            "The value being assigned to 'b' must be of type '" + second + "'. Its type is '" +
                                first + "'."}));

    // Nor does a type take the extension members of another that shares its identity.
    LibraryBuilder builder{Vorn::String("Extended")};
    // This type bears the first name and lives in a library of its own, while the script below
    // declares only the second. The names therefore do not collide, yet an extension looked up by
    // identity alone would be found for the wrong class.
    BoundType* extended = builder.CreateBoundType(Vorn::String(first.c_str()), BoundType::ReferenceType, 8, 0);
    // The property has a getter and no setter, which is enough for the read that the script
    // attempts.
    builder.AddExtensionGetterSetter(extended, Vorn::String("Doubled"), TypeId<int32_t>(), nullptr, GetNothing, 0);
    Module module = NativesModule();
    module.PushBack(builder.CreateLibrary());
    const std::string extension = "class " + second + " { function F() : Integer { return this.Doubled; } }";
    // The expected error is the ordinary one for an unknown member, at the dot, just as if the
    // extended library were not there.
    EXPECT_EQ(CheckCode(extension, module)->FirstError(),
              ExpectedText({extension, static_cast<int32_t>(extension.find(".Doubled")) + 1, "F",
                            "A member by the name of 'Doubled' (either a function or a variable) could not be "
                            "found."}));
}

// Misused expressions are found class by class, but reported only after every body was checked:
// a later class's body error comes first, and a tolerant sink gets them all in source order.
TEST(CheckerErrorTest, AccessErrorsFollowEveryBodyError) {
    // A reads the value of an assignment, B assigns a String to an Integer, and C writes to a
    // property that has only a getter. The first and the last are misuses of a value; B's is an
    // error of its body. The enum between the classes must not disturb the order.
    const std::string code =
        "class A { function F() { var a = 1; var b = (a = 2); } } "
        "class B { function G() { var c : Integer = \"x\"; } } "
        "enum E { X } "
        "class C { var D : Integer { get { return 1; } } function H() { this.D = 3; } }";
    std::unique_ptr<CheckedSource> checked = CheckCode(code);
    // Outside tolerant mode exactly one error is recorded, since the first one ends the check.
    ASSERT_EQ(checked->recorder.errors.size(), 1u);
    // B's error wins although A's mistake stands earlier in the source, which shows that the
    // misuse in A was held back until the bodies were done.
    EXPECT_EQ(checked->recorder.errors[0].code, ErrorCode::VariableTypeMismatch);

    std::unique_ptr<CheckedSource> tolerated = CheckCode(code, NativesModule(), true);
    // The pairs are kept in the order in which the errors were recorded, so the comparison below
    // checks their order as well as their places. The source is one line, so the character alone
    // is enough to locate each.
    std::vector<std::pair<ErrorCode, int32_t>> found;
    for (const ErrorRecorder::Recorded& error : tolerated->recorder.errors)
        found.emplace_back(error.code, error.character);
    // The body error at 83 comes ahead of the one at 48; after it, the misuses of A and C follow
    // in source order.
    const std::vector<std::pair<ErrorCode, int32_t>> expected = {{ErrorCode::VariableTypeMismatch, 83},
                                                                 {ErrorCode::ReadingFromAWriteOnlyValue, 48},
                                                                 {ErrorCode::WritingToAReadOnlyValue, 190}};
    EXPECT_EQ(found, expected);
}

TEST(CheckerErrorTest, TwoFilesWithOneClassNameSeeTheOtherFile) {
    std::unique_ptr<CheckedSource> checked = CheckEntries({"class A {}", "\n  class A {}"});
    EXPECT_EQ(
        checked->FirstError(),
        "  In Test2.mv at line 2, character 3:\n    A type with the same name 'A' has already been defined in the "
        "'Test' library.\n      See  In Test1.mv at line 1, character 1");
}

}  // namespace
}  // namespace Mivra
