/*
 * Checks short script sources and inspects the result to pin down how templates turn into concrete
 * types. Each test feeds source to the checker, asserts whether it passed, then looks up types by
 * their full written name, such as "Holder[Real]", or reads the class tree and the list of types
 * owned by the library being built. The later tests also fix the order in which instances are made
 * and errors reported, so a change to the traversal shows up as a changed string. Box and Pair are
 * not declared in the sources; they are native templates, while Holder and similar classes are
 * script templates.
 */
#include <gtest/gtest.h>

#include <string>

#include "CheckSource.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/Library.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Gives the written name of a field's type, or "(no field)" when the lookup finds none, so a
// missing field fails as a readable string mismatch. The type itself is dereferenced at once and
// must not be null.
std::string FieldTypeName(BoundType* type, const char* field) {
    Field* found = type->GetInstanceField(String(field));
    return found != nullptr ? Text(found->PropertyType->GetTypeName()) : "(no field)";
}

// The number of types of the name that the library being built owns.
int CountTypes(const CheckedSource& checked, const char* name) {
    int count = 0;
    // The whole name has to match, so Box[Box[Integer]] does not count as Box[Integer]. Walking
    // the owned types exposes duplicates that a lookup by name would hide.
    for (Type* type : checked.builder.GetLibrary()->OwnedTypes)
        if (Text(type->GetTypeName()) == name) ++count;
    return count;
}

// The instances the library owns, in the order they were made, and the classes of the tree.
std::string MadeInOrder(const CheckedSource& checked) {
    std::string text;
    for (Type* type : checked.builder.GetLibrary()->OwnedTypes) {
        std::string name = Text(type->GetTypeName());
        // A bracket marks an instance, since plain classes have none in their names. Delegate
        // types are left out because their signatures may mention instances, as in "delegate (x :
        // Box[Real])"; rfind from position 0 is a starts-with test.
        if (name.find('[') != std::string::npos && name.rfind("delegate", 0) != 0) text += name + "; ";
    }
    text += "classes:";
    for (ClassNode* node : checked.tree.Root->Classes)
        if (node != nullptr) text += " " + Text(node->Name);
    return text;
}

TEST(CheckerTemplateTest, AScriptTemplateBecomesAClassPerInstance) {
    auto checked = CheckCode(
        "class Holder[T] { var Value : T; function Get() : T { var v : T = this.Value; return v; } }\n"
        "class A { var R : Holder[Real]; var I : Holder[Integer]; }");
    // Stops the test here with the first error as its message, since the lookups below would give
    // null types after a failed check.
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    // The template itself is neither a type nor a class of the tree once checking is done; only
    // its instances remain.
    EXPECT_EQ(checked->FindType("Holder"), nullptr);
    EXPECT_EQ(checked->FindClass("Holder"), nullptr);
    BoundType* real = checked->FindType("Holder[Real]");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(FieldTypeName(real, "Value"), "Real");
    EXPECT_EQ(FieldTypeName(checked->FindType("Holder[Integer]"), "Value"), "Integer");
    const Vorn::Array<Function*>* get = real->GetOverloadedInstanceFunctions(String("Get"));
    ASSERT_NE(get, nullptr);
    // T is replaced in signatures as well as in fields, so Get returns Real in this instance.
    EXPECT_EQ(Text((*(*get)[0])->FunctionType->GetSignatureText()), "() : Real");
    EXPECT_EQ(FieldTypeName(checked->FindType("A"), "R"), "Holder[Real]");
    // The instance is a class of the tree, checked like any other.
    ClassNode* node = checked->FindClass("Holder[Real]");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Type, real);
    // The instance hangs directly under the root, although it was named by a field inside A.
    EXPECT_EQ(node->Parent, checked->tree.Root);
    EXPECT_EQ(Text(node->Functions[0]->Location.FunctionName()), "Get");
}

// Box[Integer] is written three times and Holder[Real] twice in A, yet each may be made only once.
// Holder also names itself: inside Holder[Real], the field Next asks for Holder[Real] again, which
// has to resolve to the instance already under way and not start another.
TEST(CheckerTemplateTest, OneInstancePerArgumentList) {
    auto checked = CheckCode(
        "class Holder[T] { var Next : Holder[T]; }\n"
        "class A { var B : Box[Integer]; var C : Box[Integer]; var H : Holder[Real]; "
        "function F(h : Holder[Real]) : Box[Integer] { return this.B; } }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    EXPECT_EQ(CountTypes(*checked, "Box[Integer]"), 1);
    EXPECT_EQ(CountTypes(*checked, "Holder[Real]"), 1);
    BoundType* holder = checked->FindType("Holder[Real]");
    // Compares pointers, not names, so a second type with the same name would fail.
    EXPECT_EQ(holder->GetInstanceField(String("Next"))->PropertyType, holder);
}

TEST(CheckerTemplateTest, ArgumentsAreInstantiatedBeforeTheirTemplates) {
    auto checked = CheckCode(
        "class Holder[T] { var Value : T; }\n"
        "class A { var B : Box[Box[Real]]; var H : Holder[Box[Holder[Integer]]]; }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    // Box[Real] appears in the source only as an argument of another Box, so finding it below
    // shows that arguments become types in their own right.
    EXPECT_EQ(FieldTypeName(checked->FindType("Box[Box[Real]]"), "Value"), "Box[Real]");
    EXPECT_EQ(FieldTypeName(checked->FindType("Box[Real]"), "Value"), "Real");
    EXPECT_EQ(FieldTypeName(checked->FindType("Holder[Box[Holder[Integer]]]"), "Value"), "Box[Holder[Integer]]");
    EXPECT_EQ(FieldTypeName(checked->FindType("Holder[Integer]"), "Value"), "Integer");
}

TEST(CheckerTemplateTest, ParametersStandForTheirArgumentsEverywhereInTheClass) {
    // With T = Real and U = Item, the parameters are used in the base class, a delegate type, a
    // parameter, a return type, a construction and a cast. Count is called through the written
    // instance name, which covers static access.
    auto checked = CheckCode(
        "class Base[T] { var Item : T; }\n"
        "class Holder[T, U] : Base[U] {\n"
        "  var Maker : delegate (t : T) : U;\n"
        "  function Make(t : T) : U { var u = U(); var cast = t as T; return u; }\n"
        "  [Static] function Count() : Integer { return 1; }\n"
        "}\n"
        "class Item {}\n"
        "class A { var H : Holder[Real, Item]; function F() : Integer { return Holder[Real, Item].Count(); } }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    BoundType* holder = checked->FindType("Holder[Real, Item]");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->BaseType, checked->FindType("Base[Item]"));
    // The field Item is declared in Base[U], so this also shows that the lookup reaches inherited
    // fields. The field and the class it is typed with merely share a name.
    EXPECT_EQ(FieldTypeName(holder, "Item"), "Item");
    EXPECT_EQ(FieldTypeName(holder, "Maker"), "delegate (t : Real) : Item");
}

// Each kind of node that holds a written type makes the instances it names.
TEST(CheckerTemplateTest, EveryNodeThatNamesATypeMakesItsInstances) {
    const std::string templates =
        "class Base {}\n"
        "class Holder[T] : Base { [Static] function Count() : Integer { return 1; } }\n";
    // Each source writes Holder[Integer] exactly once, so only the kind of node under test can
    // have made it. Add a line here when another kind of node can hold a written type.
    const char* const uses[] = {
        "class A : Holder[Integer] {}",
        "class A { sends Made : Holder[Integer]; }",
        "class A { var V : Holder[Integer]; }",
        "class A { function F() : Holder[Integer] { return null; } }",
        "class A { function F(h : Holder[Integer]) {} }",
        "class A { function F() { var h : Holder[Integer] = null; } }",
        "class A { function F(b : Base) { var h = b as Holder[Integer]; } }",
        "class A { function F() { var t = typeid(Holder[Integer]); } }",
        "class A { function F() { var h = new Holder[Integer](); } }",
        "class A { function F() : Integer { return Holder[Integer].Count(); } }",
    };
    for (const char* use : uses) {
        // Adds the current source to any failure message; the expectations in the loop do not
        // abort, so the remaining sources still run.
        SCOPED_TRACE(use);
        auto checked = CheckCode(templates + use);
        EXPECT_TRUE(checked->passed) << checked->FirstError();
        EXPECT_NE(checked->FindType("Holder[Integer]"), nullptr);
    }
}

// What lies below a node that names a new script instance is resolved too.
TEST(CheckerTemplateTest, InstancesBelowANodeThatMadeAnInstanceAreMadeToo) {
    // D makes Holder[Integer] through its base and must still have its variable X visited, which
    // needs Holder[Real]. In A the same holds for the initializer and its list below a variable of
    // type Holder[D].
    auto checked = CheckCode(
        "class Holder[T] { var Value : T; }\n"
        "class D : Holder[Integer] { var X : Holder[Real] = Holder[Real](); }\n"
        "class A { var H : Holder[D] = Holder[D]() [ Value = D() ]; }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    EXPECT_EQ(checked->FindType("D")->BaseType, checked->FindType("Holder[Integer]"));
    EXPECT_EQ(FieldTypeName(checked->FindType("D"), "X"), "Holder[Real]");
    EXPECT_EQ(FieldTypeName(checked->FindType("Holder[D]"), "Value"), "D");
}

// A parameter written with arguments of its own takes the name of a plain argument.
TEST(CheckerTemplateTest, AParameterUsedAsATemplateTakesTheArgumentsName) {
    // C is bound to the bare name Box, so C[Integer] becomes Box[Integer].
    auto checked = CheckCode("class W[C] { var X : C[Integer]; } class A { var Y : W[Box]; }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    EXPECT_EQ(FieldTypeName(checked->FindType("W[Box]"), "X"), "Box[Integer]");
}

// An argument replaces a parameter as it is: a type named like the parameter inside it stays.
TEST(CheckerTemplateTest, ArgumentsAreNotSearchedForParameters) {
    // T is bound to "delegate (x : T)", whose inner T is the class T. Searching the inserted
    // argument again would replace that T as well, and the delegate would keep growing.
    auto checked = CheckCode("class T {} class Holder[T] { var V : T; } class A { var B : Holder[delegate (x : T)]; }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    EXPECT_EQ(FieldTypeName(checked->FindType("Holder[delegate (x : T)]"), "V"), "delegate (x : T)");
}

TEST(CheckerTemplateTest, InstancesNestedWithinTheLimitAreMade) {
    // Each Level[T] holds a Level[Box[T]] until the chain reaches a type of its own name.
    std::string code = "class End {}";
    // L0[End] needs L1[Box[End]], which needs L2[Box[Box[End]]], and so on. After ten steps the
    // chain ends at L10, whose argument is End wrapped in ten Boxes.
    for (int i = 0; i < 10; ++i)
        code += " class L" + std::to_string(i) + "[T] { var Next : L" + std::to_string(i + 1) + "[Box[T]]; }";
    code += " class L10[T] { var Last : T; } class A { var Start : L0[End]; }";
    auto checked = CheckCode(code);
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    std::string last = "End";
    // Builds the same ten-fold name from the inside out, one Box for each link of the chain.
    for (int i = 0; i < 10; ++i) last = "Box[" + last + "]";
    EXPECT_NE(checked->FindType("L10[" + last + "]"), nullptr);
}

// Instances are made node by node from the root, each node before its children: a class's base
// first, then its events, variables (with their accessors), constructors and functions, so the
// order differs from the source's. Instances made inside instances, in bodies, initializer
// lists and nested expressions all keep their place.
TEST(CheckerTemplateTest, InstancesAreMadeInTreeOrder) {
    // In F the return type comes first, then the body, then the parameters, so Box[DoubleReal]
    // precedes the body's instances and Holder[DoubleInteger] follows them. A script instance is
    // walked as soon as it is made: Holder[Real] is followed by the Box[Real] of its Make, before
    // A's event. Types already made are not repeated, so Holder[Boolean] adds no second
    // Box[Boolean].
    auto checked = CheckCode(
        "class Base { constructor(count : Integer) {} }\n"
        "class Holder[T] { var Value : T; function Make() : Integer { var made = new Box[T](); return 1; } }\n"
        "class Wrap[T] { var Inner : Holder[T]; }\n"
        "class A : Holder[Real] {\n"
        "  function F(given : Holder[DoubleInteger]) : Box[DoubleReal] {\n"
        "    var list : Box[Box[Integer]] = null;\n"
        "    if (given != null) { var cast = null as Wrap[String]; }\n"
        "    var count = (new Holder[Boolean]()).Make() + 1;\n"
        "    var type = typeid(Pair[String, Integer]);\n"
        "    return Box[DoubleReal]();\n"
        "  }\n"
        "  var Property : Box[Boolean] { get { return new Box[Box[Boolean]]().Value; } }\n"
        "  sends Made : Pair[Integer, Real];\n"
        "}\n"
        "class C : Base { function G() {} constructor() : base(Holder[Integer]().Value) {} }\n");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    // The class list starts with the source's own classes and then gains the script instances in
    // the order they were made. Box and Pair instances are missing from it because native
    // templates have no class node.
    EXPECT_EQ(MadeInOrder(*checked),
              "Holder[Real]; Box[Real]; Pair[Integer, Real]; Box[Boolean]; Box[Box[Boolean]]; Box[DoubleReal]; "
              "Box[Integer]; Box[Box[Integer]]; Wrap[String]; Holder[String]; Box[String]; Holder[Boolean]; "
              "Pair[String, Integer]; Holder[DoubleInteger]; Box[DoubleInteger]; Holder[Integer]; "
              "classes: Base A C Holder[Real] Wrap[String] Holder[String] Holder[Boolean] Holder[DoubleInteger] "
              "Holder[Integer]");
}

// Errors of instances come in the same tree order; a tolerant sink hears of each.
TEST(CheckerTemplateTest, InstanceErrorsComeInTreeOrder) {
    // The source order is function, variable, event, but the errors follow event, variable,
    // function.
    auto checked = CheckCode(
        "class Holder[T] { var Value : T; }\n"
        "class A {\n"
        "  function F() { var made = new Box[Nope](); }\n"
        "  var X : Holder[Integer, Real];\n"
        "  sends Made : Pair[Integer];\n"
        "}\n",
        NativesModule(), true);
    std::string text;
    for (const ErrorRecorder::Recorded& error : checked->recorder.errors)
        text += std::to_string(error.line) + ":" + std::to_string(error.character) + " " + error.message + "\n";
    // Wrong argument counts and the unknown Nope are reported first, then each failed instance is
    // reported as not found, in the same order. A surplus argument to a script template is placed
    // at the template's class, 1:1, while the native Pair is reported at its use, 5:3. The last
    // line is a follow-on error: the failed type is replaced by '[ErrorType]', which cannot be
    // created.
    EXPECT_EQ(text,
              "5:3 We expected 2 template arguments but were only given 1.\n"
              "1:1 We expected 1 template arguments but were only given 2.\n"
              "3:29 The type 'Nope' was referenced, but could not be found.\n"
              "5:3 The type 'Pair[Integer]' was referenced, but could not be found.\n"
              "4:3 The type 'Holder[Integer, Real]' was referenced, but could not be found.\n"
              "3:29 The type 'Box[Nope]' was referenced, but could not be found.\n"
              "3:42 The native type '[ErrorType]' has no constructors and cannot be created.\n");
}

// The one expression of an expression program is looked through too.
TEST(CheckerTemplateTest, AnExpressionProgramMakesItsInstances) {
    // The source is a bare expression with no class around it, so the entry is added and the check
    // run by hand instead of through CheckCode.
    CheckedSource checked;
    checked.AddEntries({"new Box[Box[Real]]()"});
    ASSERT_TRUE(checked.project.Check(checked.record, checked.builder, checked.tokens, NativesModule(), true))
        << checked.FirstError();
    EXPECT_NE(checked.FindType("Box[Box[Real]]"), nullptr);
}

}  // namespace
}  // namespace Mivra
