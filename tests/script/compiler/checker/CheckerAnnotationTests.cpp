/*
 * Tests what a successful check leaves on the syntax tree: result types, chosen overloads and
 * constructors, implicit casts, scopes, loop targets, parent links and location names. The table
 * cases compare a whole function body as one text made by AnnotatedBody. The tests after them look
 * at values that this text leaves out, so they walk to single nodes and compare them with types
 * and functions found in the same CheckedSource. Each of them keeps that object in a local
 * variable, because the node pointers lead into its tree.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CheckSource.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/Variable.hpp"

namespace Mivra {
namespace {

// Source that checks, and its function A.F as Annotated writes it: each expression with its
// type, a member access with the signature of the overload the call chose, implicit casts as
// "Implicit cast" above what they convert.
struct AnnotationCase {
    // A whole script, not just a body: AnnotatedBody looks up the class A and its function F in
    // it.
    std::string code;
    // Statements are joined by " ; ", and a node's children follow it in parentheses. For "var s =
    // 1 + 2.5;" the variable s holds a + of type Real, whose left child is a cast to Real around
    // the Integer 1 and whose right child is 2.5 as it stands.
    std::string annotated;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe a case,
// so a failure shows the script instead of the bytes of the struct.
void PrintTo(const AnnotationCase& annotation, std::ostream* out) { *out << annotation.code; }

class AnnotationTest : public testing::TestWithParam<AnnotationCase> {};

// When the code does not check, the left side is the first error's text, so the mismatch itself
// tells why the case failed.
TEST_P(AnnotationTest, AnnotatesTheBody) { EXPECT_EQ(AnnotatedBody(GetParam().code), GetParam().annotated); }

// Assignments have the type Void, which is why they stand as statements here. In "x + 1.5 as
// Integer" the cast takes 1.5 alone, so the sum stays Integer. The type of a typeid follows the
// kind of type it names, such as DelegateType or IndirectionType. For a struct S, "new S()" gives
// a ref S, while "S()" and "local S()" give an S. "A() [ X = 1 ]" shows its value twice: in the
// member initializer and in an assignment to X of an UnnamedOperandNode that stands for the new
// object.
INSTANTIATE_TEST_SUITE_P(
    Expressions, AnnotationTest,
    testing::Values(
        AnnotationCase{InFunction("var a = 1; var b = 2d; var c = 1.5; var d = 1.5d; var e = \"s\"; var f = true; "
                                  "var g = null;"),
                       "a(1:Integer) ; b(2d:DoubleInteger) ; c(1.5:Real) ; d(1.5d:DoubleReal) ; e(\"s\":String) ; "
                       "f(true:Boolean) ; g(null:Null)"},
        AnnotationCase{InFunction("var r : Real = 1; var i : Integer = 1;"),
                       "r(Implicit cast:Real(1:Integer)) ; i(1:Integer)"},
        AnnotationCase{
            InFunction("var x = 1; x += 2; x = x + 1.5 as Integer; ++x; var y = -x; var z = !true;"),
            "x(1:Integer) ; +=:Void([Local Variable]x:Integer, 2:Integer) ; =:Void([Local Variable]x:Integer, "
            "+:Integer([Local Variable]x:Integer, Cast to Integer:Integer(1.5:Real))) ; "
            "++:Void([Local Variable]x:Integer) ; y(-:Integer([Local Variable]x:Integer)) ; "
            "z(!:Boolean(true:Boolean))"},
        // The operator tables convert the Integer operand to Real.
        AnnotationCase{InFunction("var s = 1 + 2.5;"), "s(+:Real(Implicit cast:Real(1:Integer), 2.5:Real))"},
        AnnotationCase{InFunction("var i = 1 as Real; var t = typeid(i); var u = typeid(A); var v = \"a`i`b\";"),
                       "i(Cast to Real:Real(1:Integer)) ; t(TypeIdNode:BoundType([Local Variable]i:Real)) ; "
                       "u(TypeIdNode:BoundType) ; v(StringInterpolantNode:String(\"a`:String, [Local Variable]i:Real, "
                       "`b\":String))"},
        AnnotationCase{InFunction("var d = typeid(delegate (a : Integer)); var r = typeid(ref Integer); var n = "
                                  "typeid(any);"),
                       "d(TypeIdNode:DelegateType) ; r(TypeIdNode:IndirectionType) ; n(TypeIdNode:Type)"},
        // Extension properties of base types are found; a field of the name comes first.
        AnnotationCase{InFunction("var g = Gadget(); var n = g.Doubled; var s = g.Size; var b = Box[Integer](); "
                                  "var v = b.Value;"),
                       "g((...):Gadget(CreationCallNode:Gadget)) ; n(.Doubled:Integer([Local Variable]g:Gadget)) ; "
                       "s(.Size:Integer([Local Variable]g:Gadget)) ; "
                       "b((...):Box[Integer](CreationCallNode:Box[Integer])) ; v(.Value:Integer([Local "
                       "Variable]b:Box[Integer]))"},
        AnnotationCase{"struct S {} class A { function F() { var a = new S(); var b = S(); var c = A(); "
                       "var d = local S(); } }",
                       "a((...):ref S(CreationCallNode:ref S)) ; b((...):S(CreationCallNode:S)) ; "
                       "c((...):A(CreationCallNode:A)) ; d((...):S(CreationCallNode:S))"},
        AnnotationCase{"class A { var N : Integer; var P : Real { get { return this.N; } set { } } "
                       "function F() { this.P = 2; var q = this.P; var n = this.N; } }",
                       "=:Void(.P:Real([Local Variable]this:A), Implicit cast:Real(2:Integer)) ; "
                       "q(.P:Real([Local Variable]this:A)) ; n(.N:Integer([Local Variable]this:A))"},
        AnnotationCase{
            "class A { var X : Integer; function F() { var a = A() [ X = 1 ]; } }",
            "a(CreationInitializerNode:A((...):A(CreationCallNode:A), CreationMemberInitializerNode(1:Integer), "
            "=:Void(.X:Integer(UnnamedOperandNode:A), 1:Integer)))"}));

// The node "(...)" is the call: its first child is what is called and the others are the
// arguments. An instance function shows the object it is reached through as a child, a static one
// such as A.S has none. The signature after the name is how a case tells overloads apart. In
// "this.G(b: 1, a: 2)" the 1 stays an Integer for a, and the 2 is cast to Real for b.
INSTANTIATE_TEST_SUITE_P(
    Calls, AnnotationTest,
    testing::Values(
        AnnotationCase{"class A { function G(a : Integer) {} function G(a : Real) {} function F() { this.G(1); "
                       "this.G(1.5); } }",
                       "(...):Void(.G:delegate (a : Integer)([Local Variable]this:A), 1:Integer) ; "
                       "(...):Void(.G:delegate (a : Real)([Local Variable]this:A), 1.5:Real)"},
        // A conversion that needs code is the last resort, wherever the exact match stands.
        AnnotationCase{"class A { function G(a : Real) {} function F() { this.G(1); } }",
                       "(...):Void(.G:delegate (a : Real)([Local Variable]this:A), Implicit cast:Real(1:Integer))"},
        AnnotationCase{"class A { function G(a : Real) {} function G(a : Integer) {} function F() { this.G(1); } }",
                       "(...):Void(.G:delegate (a : Integer)([Local Variable]this:A), 1:Integer)"},
        // Two overloads that both need conversions: the first wins, and only its arguments convert.
        AnnotationCase{"class A { function G(a : Real, b : Integer) {} function G(a : DoubleReal, b : Real) {} "
                       "function F() { this.G(1, 2); } }",
                       "(...):Void(.G:delegate (a : Real, b : Integer)([Local Variable]this:A), "
                       "Implicit cast:Real(1:Integer), 2:Integer)"},
        // A derived class passes as its base without a cast node.
        AnnotationCase{"class B : A {} class A { function G(a : A) {} function F() { this.G(B()); } }",
                       "(...):Void(.G:delegate (a : A)([Local Variable]this:A), (...):B(CreationCallNode:B))"},
        // Named arguments meet the parameters by position; the names need only exist.
        AnnotationCase{"class A { function G(a : Integer, b : Real) {} function F() { this.G(b: 1, a: 2); } }",
                       "(...):Void(.G:delegate (a : Integer, b : Real)([Local Variable]this:A), 1:Integer, "
                       "Implicit cast:Real(2:Integer))"},
        AnnotationCase{"class A { [Static] function S(a : Real) : Real { return a; } function F() { var d = A.S; "
                       "var r = d(2); var s = A.S(3); } }",
                       "d(A.S:delegate (a : Real) : Real) ; r((...):Real([Local Variable]d:delegate (a : Real) : Real, "
                       "Implicit cast:Real(2:Integer))) ; s((...):Real(A.S:delegate (a : Real) : Real, "
                       "Implicit cast:Real(3:Integer)))"},
        AnnotationCase{InFunction("Console.WriteLine(1, \"x\");"),
                       "(...):Void(Console.WriteLine:delegate (any, any), Implicit cast:any(1:Integer), "
                       "Implicit cast:any(\"x\":String))"},
        // A value of the very type wanted, of every kind of type, is passed and kept as it is.
        AnnotationCase{"struct S {} enum E { X } class A { function G(i : Integer, r : Real, t : String, a : A, "
                       "v : S, p : ref S, d : delegate (), y : any, e : E) {} function F() { var v : S = S(); "
                       "var p : ref S = new S(); var d : delegate () = this.F; var y : any = v; var e : E = E.X; "
                       "this.G(1, 1.5, \"s\", this, v, p, d, y, e); } }",
                       "v((...):S(CreationCallNode:S)) ; p((...):ref S(CreationCallNode:ref S)) ; "
                       "d(.F:delegate ()([Local Variable]this:A)) ; y(Implicit cast:any([Local Variable]v:S)) ; "
                       "e(E.X:E) ; (...):Void(.G:delegate (i : Integer, r : Real, t : String, a : A, v : S, "
                       "p : ref S, d : delegate (), y : any, e : E)([Local Variable]this:A), 1:Integer, 1.5:Real, "
                       "\"s\":String, [Local Variable]this:A, [Local Variable]v:S, [Local Variable]p:ref S, "
                       "[Local Variable]d:delegate (), [Local Variable]y:any, [Local Variable]e:E)"},
        // A class without constructors is made with those of its nearest base that has some.
        AnnotationCase{"class C { constructor(a : Real) {} } class B : C {} class A { function F() { var b = B(1); "
                       "} }",
                       "b((...):B(CreationCallNode:B, Implicit cast:Real(1:Integer)))"}));

// Children follow the order of PopulateChildren and not that of execution: a loop's body stands
// before its condition, and a ForNode goes on with the start and the step. A foreach over x keeps
// R().All in a hidden variable [xRange], tests its IsNotEmpty, reads Current into x and calls
// MoveNext to advance. A "debug return" prints as a plain ReturnNode, and statements after a
// return or an endless loop are still checked and annotated.
INSTANTIATE_TEST_SUITE_P(
    Statements, AnnotationTest,
    testing::Values(
        AnnotationCase{"class A { function F() : Integer { if (true) { return 1; } else if (false) { throw "
                       "Exception(); } else { return 2; } } }",
                       "IfRootNode(IfNode(ReturnNode(1:Integer), true:Boolean), IfNode(ThrowNode((...):"
                       "Exception(CreationCallNode:Exception)), false:Boolean), IfNode(ReturnNode(2:Integer)))"},
        AnnotationCase{InFunction("debug return; var a = 1;"), "ReturnNode ; a(1:Integer)"},
        AnnotationCase{InFunction("while (true) { return; } var a = 1;"),
                       "WhileNode(ReturnNode, true:Boolean) ; a(1:Integer)"},
        AnnotationCase{InFunction("if (true) { var a = 1; } else { var a = 2.5; }"),
                       "IfRootNode(IfNode(a(1:Integer), true:Boolean), IfNode(a(2.5:Real)))"},
        // The value of the iteration step is not used, so an assignment may stand there.
        AnnotationCase{InFunction("for (var i = 0; i < 3; i = i + 1) { continue; }"),
                       "ForNode(ContinueNode, <:Boolean([Local Variable]i:Integer, 3:Integer), i(0:Integer), "
                       "=:Void([Local Variable]i:Integer, +:Integer([Local Variable]i:Integer, 1:Integer)))"},
        AnnotationCase{"class R { var I : Integer; var All : R { get { return this; } } var IsNotEmpty : Boolean "
                       "{ get { return this.I < 3; } } var Current : Integer { get { return this.I; } } function "
                       "MoveNext() { this.I += 1; } } class A { function F() { foreach (var x in R()) { var y = x; } "
                       "} }",
                       "ForEachNode(x(.Current:Integer([Local Variable][xRange]:R)), y([Local Variable]x:Integer), "
                       ".IsNotEmpty:Boolean([Local Variable][xRange]:R), [xRange](.All:R((...):R("
                       "CreationCallNode:R))), (...):Void(.MoveNext:delegate ()([Local Variable][xRange]:R)))"}));

// The function F of the class A in checked source that must pass.
FunctionNode* CheckedFunction(const std::unique_ptr<CheckedSource>& checked) {
    // The ASSERT macros of GoogleTest return without a value and so cannot stand in a function
    // that returns one. EXPECT records the failure, and the lookup still runs.
    EXPECT_TRUE(checked->passed) << checked->FirstError();
    FunctionNode* function = checked->FindFunction("A", "F");
    EXPECT_NE(function, nullptr);
    return function;
}

// One access of each sort: a field, a property with only a getter, one with only a setter, and a
// function.
TEST(CheckerAnnotationTest, MemberAccessesRecordTheMemberTheirAccessAndTheirModes) {
    auto checked = CheckCode(
        "class A { var N : Integer; var G : Real { get { return 1; } } var S : Real { set { } } "
        "function F() { this.N; this.G; this.S = 1; this.F(); } }");
    FunctionNode* function = CheckedFunction(checked);
    // The indexing below relies on exactly four statements, so the test stops here when the count
    // differs.
    ASSERT_EQ(function->Statements.Size(), 4u);
    struct Expected {
        int32_t memberType;
        OperandKind kind;
        int32_t io;
    };
    // Row i belongs to accesses[i]. The modes follow what the member offers: a field can be read
    // and written, a property only through the accessors it declares.
    const Expected expected[] = {
        {MemberAccessNode::FieldMember, OperandKind::Field, ExpressionNode::Read | ExpressionNode::Write},
        {MemberAccessNode::GetterSetterMember, OperandKind::Property, ExpressionNode::Read},
        {MemberAccessNode::GetterSetterMember, OperandKind::Property, ExpressionNode::Write},
        {MemberAccessNode::FunctionMembers, OperandKind::Local, ExpressionNode::Read},
    };
    // The first two accesses are statements of their own. In "this.S = 1" the access is the left
    // operand of the assignment, in "this.F()" that of the call. The casts are unchecked, so a
    // change to the source above must be matched here.
    MemberAccessNode* accesses[] = {
        static_cast<MemberAccessNode*>(function->Statements[0]),
        static_cast<MemberAccessNode*>(function->Statements[1]),
        static_cast<MemberAccessNode*>(static_cast<BinaryOperatorNode*>(function->Statements[2])->LeftOperand.Get()),
        static_cast<MemberAccessNode*>(static_cast<FunctionCallNode*>(function->Statements[3])->LeftOperand.Get()),
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(accesses[i]->MemberType, expected[i].memberType) << i;
        EXPECT_EQ(accesses[i]->AccessOperand.Kind, expected[i].kind) << i;
        EXPECT_EQ(accesses[i]->Io, expected[i].io) << i;
    }
    // Compares pointers: the node must refer to the very field object of the built type, not to an
    // equal one.
    EXPECT_EQ(accesses[0]->AccessedField(), checked->FindType("A")->GetInstanceField(Vorn::String("N")));
    // F calls itself, so the function recorded at the access has to be the one that the enclosing
    // node defines.
    EXPECT_EQ(accesses[3]->AccessedFunction, function->DefinedFunction);
    // An expression statement's value is not used.
    EXPECT_EQ(static_cast<ExpressionNode*>(function->Statements[0])->IoUsage, 0);
}

// Without a keyword the kind of type decides: the struct S is made as Local, the class A as New.
// The third creation writes new for the struct and keeps it.
TEST(CheckerAnnotationTest, CreationsWithoutKeywordBecomeNewOrLocalAndRecordTheConstructor) {
    auto checked = CheckCode(
        "struct S { constructor(a : Integer) {} } class A { function F() { var s = S(1); var a "
        "= A(); var n = new S(2); } }");
    FunctionNode* function = CheckedFunction(checked);
    // A creation is a call whose left operand is the CreationCallNode, so the path leads from the
    // variable through its initial value to that operand.
    auto creation = [&](uint32_t i) {
        auto* variable = static_cast<LocalVariableNode*>(function->Statements[i]);
        return static_cast<CreationCallNode*>(
            static_cast<FunctionCallNode*>(variable->InitialValue.Get())->LeftOperand.Get());
    };
    // S declares a single constructor, so both of its creations must have chosen this one.
    Function* constructor = *(*checked->FindType("S")->GetConstructors())[0];
    EXPECT_EQ(creation(0)->Mode, CreationCallNode::Local);
    EXPECT_EQ(creation(0)->ChosenConstructor, constructor);
    EXPECT_EQ(creation(1)->Mode, CreationCallNode::New);
    // A declares no constructor. The creation still checks, and null records that there is none to
    // call.
    EXPECT_EQ(creation(1)->ChosenConstructor, nullptr);
    EXPECT_EQ(creation(2)->Mode, CreationCallNode::New);
    EXPECT_EQ(creation(2)->ChosenConstructor, constructor);
}

// The two constructors of A take one argument each and differ in its type, so only the type of "x"
// can decide between them.
TEST(CheckerAnnotationTest, BaseInitializersChooseABaseConstructor) {
    auto checked = CheckCode(
        "class A { constructor(a : Integer) {} constructor(s : String) {} } class B : A { "
        "constructor() : base(\"x\") {} }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    ConstructorNode* constructor = checked->FindClass("B")->Constructors[0];
    InitializerNode* initializer = constructor->BaseInitializer;
    // Index 1 is the constructor that takes a String, the second one declared in A.
    Function* chosen = *(*checked->FindType("A")->GetConstructors())[1];
    EXPECT_EQ(initializer->ChosenConstructor, chosen);
    // The initializer stands for what is called and so has the constructor's function type, while
    // the call around it, compared below, has the type Void.
    EXPECT_EQ(initializer->ResultType, chosen->FunctionType);
    // The body of B's constructor is written empty, so the statement found at index 0 is the call
    // of the base constructor.
    EXPECT_EQ(static_cast<FunctionCallNode*>(constructor->Statements[0])->ResultType, Core::GetVoidType());
}

// Each jump must be listed once, at the loop it acts on, and not also at the loops it passes
// through.
TEST(CheckerAnnotationTest, LoopsListTheBreaksAndContinuesThatConcernThem) {
    // "break 2" counts loops from the inside out: 1 would be the loop, 2 is the while. It
    // therefore belongs to the while, although it stands in the inner body.
    auto checked = CheckCode(InFunction("while (true) { loop { break 2; break; continue; } continue; }"));
    FunctionNode* function = CheckedFunction(checked);
    auto* outer = static_cast<WhileNode*>(function->Statements[0]);
    auto* inner = static_cast<LoopNode*>(outer->Statements[0]);
    // A size of 1 also shows that the plain break of the inner loop was not added to the outer
    // one.
    ASSERT_EQ(outer->Breaks.Size(), 1u);
    EXPECT_EQ(*outer->Breaks[0], inner->Statements[0]);
    ASSERT_EQ(inner->Breaks.Size(), 1u);
    EXPECT_EQ(*inner->Breaks[0], inner->Statements[1]);
    ASSERT_EQ(inner->Continues.Size(), 1u);
    EXPECT_EQ(*inner->Continues[0], inner->Statements[2]);
    // Of the two continues only the one after the inner loop concerns the while.
    ASSERT_EQ(outer->Continues.Size(), 1u);
    EXPECT_EQ(*outer->Continues[0], outer->Statements[1]);
}

// F has a return on its last line and a debug return within the if, so the flags of the two scopes
// can be told apart.
TEST(CheckerAnnotationTest, ScopesRecordTheirVariablesAndWhetherEveryPathReturns) {
    auto checked = CheckCode(
        "class A { function F(p : Integer) : Integer { var a = p; if (true) { var b = a; "
        "debug return b; } return a; } }");
    FunctionNode* function = CheckedFunction(checked);
    EXPECT_TRUE(function->AllPathsReturn);
    // The debug return belongs to the scope of the if part. The flag is not handed up to the
    // function around it.
    EXPECT_FALSE(function->HasDebugReturn);
    Variable* a = static_cast<LocalVariableNode*>(function->Statements[0])->CreatedVariable;
    ASSERT_NE(a, nullptr);
    // The variable a is declared without a type and takes Integer from the parameter p.
    EXPECT_EQ(a->ResultType, Core::GetInstance().IntegerType);
    IfNode* part = static_cast<IfRootNode*>(function->Statements[1])->IfParts[0];
    // Within its own scope a debug return counts as a return, so both flags are set on the part.
    EXPECT_TRUE(part->AllPathsReturn);
    EXPECT_TRUE(part->HasDebugReturn);
    // The inner scope's b reads the outer a, and the return reads b.
    auto* b = static_cast<LocalVariableNode*>(part->Statements[0]);
    // Compares variable objects and not names, which proves that the inner scope resolved to the
    // outer declaration.
    EXPECT_EQ(static_cast<LocalVariableReferenceNode*>(*b->InitialValue.Slot())->AccessedVariable, a);
    auto* returned = static_cast<ReturnNode*>(part->Statements[1]);
    EXPECT_EQ(static_cast<LocalVariableReferenceNode*>(*returned->ReturnValue.Slot())->AccessedVariable,
              b->CreatedVariable);
    // The function owns this, its parameter and its locals.
    EXPECT_EQ(function->DefinedFunction->Variables.Size(), 4u);
}

// The last lines of the body tell whether a name was really released: a is an Integer and a Real
// in the branches and a String afterwards, and i turns from Integer to Boolean. Assigning "t" at
// the end must reach the String.
TEST(CheckerAnnotationTest, NamesOfScopesLeftBehindMayBeDeclaredAgain) {
    auto checked = CheckCode(
        InFunction("if (true) { var a = 1; } else { var a = 2.0; } for (var i = 0; i < 2; i += 1) { } "
                   "var i = true; var a = \"s\"; a = \"t\";"));
    ASSERT_TRUE(checked->passed) << checked->FirstError();
}

// The function node and the sum two scopes further down stand for the two ends of the body.
TEST(CheckerAnnotationTest, EveryNodeOfABodyNamesItsLibraryClassAndFunction) {
    auto checked = CheckCode(InFunction("while (true) { if (false) { var a = 1 + 2; } }"));
    FunctionNode* function = CheckedFunction(checked);
    auto* loop = static_cast<WhileNode*>(function->Statements[0]);
    auto* part = static_cast<IfRootNode*>(loop->Statements[0])->IfParts[0];
    auto* sum = static_cast<LocalVariableNode*>(part->Statements[0])->InitialValue.Get();
    // The casts give both elements one type, which the braced list needs for its own type to be
    // deduced.
    for (SyntaxNode* node : {static_cast<SyntaxNode*>(function), static_cast<SyntaxNode*>(sum)}) {
        EXPECT_EQ(Text(node->Location.LibraryName()), "Test");
        EXPECT_EQ(Text(node->Location.ClassName()), "A");
        EXPECT_EQ(Text(node->Location.FunctionName()), "F");
    }
    // The class node lies outside any function, so its function name stays empty.
    EXPECT_EQ(Text(checked->FindClass("A")->Location.FunctionName()), "");
}

// Class-level nodes are named before the bodies are checked, and each body when it is checked:
// the casts the check inserts take the names of the nodes they wrap.
TEST(CheckerAnnotationTest, MembersAccessorsAndConstructorsNameTheirOwnFunctions) {
    // The Real variables start from Integer values, so the initial values looked at below are
    // casts that the check has put in.
    auto checked = CheckCode(
        "class A { var X : Real = 1; var Y : Integer { get { return 2; } } "
        "constructor() { var r : Real = 3; } function G() { var s : Real = 4; } }");
    ClassNode* type = checked->FindClass("A");
    ASSERT_NE(type, nullptr);
    auto functionOf = [](const SyntaxNode* node) { return Text(node->Location.FunctionName()); };
    MemberVariableNode* x = type->Variables[0];
    // The initial value of a member variable belongs to the class and to no function: the class
    // name is set, the function name is empty.
    EXPECT_EQ(functionOf(x->InitialValue.Get()), "");
    EXPECT_EQ(Text(x->InitialValue->Location.ClassName()), "A");
    FunctionNode* getter = type->Variables[1]->Get.Get();
    // The names of accessors and constructors are read from the defined function, so the test does
    // not depend on how they are spelled.
    EXPECT_EQ(functionOf(getter->Statements[0]), Text(getter->DefinedFunction->Name));
    auto* constructorLocal = static_cast<LocalVariableNode*>(type->Constructors[0]->Statements[0]);
    EXPECT_EQ(functionOf(constructorLocal->InitialValue.Get()), Text(type->Constructors[0]->DefinedFunction->Name));
    auto* functionLocal = static_cast<LocalVariableNode*>(type->Functions[0]->Statements[0]);
    // G is an ordinary function and keeps the name it has in the source.
    EXPECT_EQ(functionOf(functionLocal->InitialValue.Get()), "G");
    EXPECT_EQ(Text(functionLocal->InitialValue->Location.LibraryName()), "Test");
}

// The cast comes between two nodes that were there before it, so both links have to be right: from
// the cast up to the variable, and from the literal up to the cast.
TEST(CheckerAnnotationTest, ImplicitCastNodesAreLinkedToTheirParents) {
    auto checked = CheckCode(InFunction("var r : Real = 1;"));
    FunctionNode* function = CheckedFunction(checked);
    auto* variable = static_cast<LocalVariableNode*>(function->Statements[0]);
    auto* cast = static_cast<TypeCastNode*>(variable->InitialValue.Get());
    EXPECT_EQ(cast->Parent, variable);
    EXPECT_EQ(cast->Operand->Parent, cast);
    // Type is null because the source writes no type for this cast.
    EXPECT_EQ(cast->Type, nullptr);
    EXPECT_EQ(cast->Code.Kind, CastKind::Primitive);
    // The variable takes the value of the cast, which counts as reading it.
    EXPECT_EQ(cast->IoUsage, ExpressionNode::Read);
}

// Counts the nodes below the node whose parent is not the node they hang from.
int MislinkedNodes(SyntaxNode* node) {
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    int mislinked = 0;
    for (SyntaxNode** child : children) mislinked += ((*child)->Parent != node) + MislinkedNodes(*child);
    return mislinked;
}

// The checker adds implicit casts (of initial values, arguments and returns) and copies of
// script templates; every node of the checked tree knows its parent without a further pass.
TEST(CheckerAnnotationTest, EveryNodeOfTheCheckedTreeIsLinkedToItsParent) {
    // The casts arise from the initial value of r, the arguments of Set and F, and the return in
    // Set. The type Pair[Real] of P makes the checker copy the template.
    auto checked = CheckCode(
        "class Pair[T] { var First : T; function Set(value : T) : Real { this.First = value; return 1; } }\n"
        "class A { var P : Pair[Real]; function F(x : Real) : Real { var r : Real = 1; this.P.Set(2); "
        "return this.F(3) + r; } }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    // Without the instance in the tree the count below could be 0 without a single copied node
    // having been looked at.
    ASSERT_NE(checked->FindClass("Pair[Real]"), nullptr);
    EXPECT_EQ(MislinkedNodes(checked->tree.Root), 0);
}

// The nodes below functions whose names are not those of the function: its class's name and
// its own, as "Class.Function", each time one differs.
std::string MisnamedNodes(SyntaxNode* node, const BoundType* owner, const GenericFunctionNode* function) {
    if (auto* type = dynamic_cast<ClassNode*>(node)) owner = type->Type;
    // Set before the comparison, so the node that declares a function is tested under that
    // function's names too.
    if (auto* declared = dynamic_cast<GenericFunctionNode*>(node)) function = declared;
    std::string misnamed;
    // The null test comes first: nodes outside functions are skipped, and the owner is read only
    // once a function has been entered, by which time its class has set it.
    if (function != nullptr && (Text(node->Location.LibraryName()) != "Test" ||
                                Text(node->Location.ClassName()) != Text(owner->Name) ||
                                Text(node->Location.FunctionName()) != Text(function->DefinedFunction->Name)))
        misnamed += Text(node->ToString()) + " ";
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    for (SyntaxNode** child : children) misnamed += MisnamedNodes(*child, owner, function);
    return misnamed;
}

// Whether the body's check names the nodes it reaches, as a sink that stops at the first error
// has it do, or a walk names them once the class is checked, as with a tolerant sink: every node
// below a function, the parameters, attributes and added casts among them, takes its names.
TEST(CheckerAnnotationTest, EveryNodeBelowAFunctionIsNamedWhetherTheSinkIsTolerantOrNot) {
    // The source gathers the places where nodes are easily left out: an attribute, parameters, a
    // foreach, an array with initial values, accessors, a constructor, and casts in initial values
    // and returns. The second class shows that the names change along with the class.
    const std::string code =
        "class A { [Virtual] function F(p : Integer, q : Real) : Real { var r : Real = p; "
        "var values = new Array[Integer]() [1, 2]; foreach (var v in values) { r += v; } "
        "for (var i = 0; i < 2; i += 1) { r = r * q + i; } return r; } "
        "var X : Real { get { return 1; } set { } } constructor() { var s : Real = 2; } } "
        "class B { function G() : Real { return 3; } }";
    // The code is free of errors, so both modes must pass and give the same names. Only the way
    // the names are set differs between them.
    for (bool tolerant : {false, true}) {
        // The source uses no native test types, so the Core library is enough.
        auto checked = CheckCode(code, CoreModule(), tolerant);
        ASSERT_TRUE(checked->passed) << checked->FirstError();
        EXPECT_EQ(MisnamedNodes(checked->tree.Root, nullptr, nullptr), "") << "tolerant: " << tolerant;
    }
}

}  // namespace
}  // namespace Mivra
