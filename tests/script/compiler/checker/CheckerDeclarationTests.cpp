/*
 * Checks what a script's declarations become once they have been checked: bound types, functions,
 * properties, events and enum values. Most tests hand a short script to CheckCode, see that it
 * passed (printing the first error if not) and then inspect the result, comparing syntax nodes
 * with the bound types found by name. Two tests drive a CheckedSource by hand, because a listener
 * has to be connected before Run announces the types. The last test lays out an object in raw
 * memory and counts references to a string to see that each one is given back.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "CheckSource.hpp"
#include "script/compiler/checker/EnumText.hpp"
#include "script/compiler/checker/ParseEvent.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/library/events/Events.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/types/Library.hpp"
#include "script/types/Property.hpp"
#include "script/types/SendsEvent.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "script/vm/StringManager.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Signatures come in array order and without the function's name, so comparing the result with a
// list checks order, parameters and return type at once.
std::vector<std::string> Names(const Vorn::Array<Function*>& functions) {
    std::vector<std::string> names;
    for (Function* function : functions) names.push_back(Text(function->FunctionType->GetSignatureText()));
    return names;
}

// The getters of enum values are bound by the code generator, which keeps each value in its
// getter's UserData; these tests do the same.
void BindValues(EnumNode* node) {
    // The detour through uint32_t keeps a negative value from being sign-extended where uintptr_t
    // has 64 bits: INT32_MIN is stored as 0x80000000 with the upper half clear.
    for (EnumValueNode* value : node->Values)
        value->IntegerProperty->Get->UserData = static_cast<uintptr_t>(static_cast<uint32_t>(value->IntegerValue));
}

// Up to their limits: an enum's largest Integer, with a value given after it, and a flags type's
// bit 31, the lowest Integer, as the 32nd of 32 values or after a value given.
TEST(CheckerDeclarationTest, EnumsCountFromZeroAndFlagsDoubleFromOne) {
    // A flags value doubles the one before it, whatever that was: in High, D is 6 because C is 3.
    // Zero cannot be doubled into a new bit, so in F the D after C = 0 starts again at 1.
    auto checked = CheckCode(
        "enum E { A, B = 5, C } flags F { A, B, C = 0, D } enum Top { Last = 2147483647, Again = 7, On }"
        " flags All { F0, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20,"
        " F21, F22, F23, F24, F25, F26, F27, F28, F29, F30, F31 } flags High { A = 1073741824, B, C = 3, D }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    struct Expected {
        const char* type;
        std::vector<int32_t> values;
        uint32_t special;
    };
    std::vector<int32_t> bits;
    // The shift is done on an unsigned 1, so that bit 31 can be reached; the cast then turns it
    // into INT32_MIN.
    for (uint32_t bit = 0; bit < 32; ++bit) bits.push_back(static_cast<int32_t>(1u << bit));
    const Expected expected[] = {{"E", {0, 5, 6}, BoundType::Enum},
                                 {"F", {1, 2, 0, 1}, BoundType::Flags},
                                 {"Top", {2147483647, 7, 8}, BoundType::Enum},
                                 {"All", bits, BoundType::Flags},
                                 {"High", {1073741824, INT32_MIN, 3, 6}, BoundType::Flags}};
    // The loop below indexes Enums by the position in the expected list, so the sizes must agree
    // and the list must follow source order.
    ASSERT_EQ(checked->tree.Root->Enums.Size(), std::size(expected));
    for (uint32_t i = 0; i < std::size(expected); ++i) {
        EnumNode* node = checked->tree.Root->Enums[i];
        BoundType* type = checked->FindType(expected[i].type);
        ASSERT_EQ(node->Type, type);
        EXPECT_EQ(type->SpecialType, expected[i].special);
        EXPECT_EQ(type->CopyMode, BoundType::ValueType);
        EXPECT_EQ(type->Size, 4);
        ASSERT_EQ(node->Values.Size(), expected[i].values.size());
        for (uint32_t v = 0; v < node->Values.Size(); ++v) {
            EnumValueNode* value = node->Values[v];
            // The streamed text names the value that failed by type and index: "High1" is the B of
            // High.
            EXPECT_EQ(value->IntegerValue, expected[i].values[v]) << expected[i].type << v;
            // Each value is a static property of the type with a getter and no setter.
            EXPECT_EQ(type->GetStaticGetterSetter(value->Name), value->IntegerProperty);
            EXPECT_NE(value->IntegerProperty->Get, nullptr);
            EXPECT_EQ(value->IntegerProperty->Set, nullptr);
            EXPECT_EQ(value->IntegerProperty->PropertyType, type);
        }
    }
}

TEST(CheckerDeclarationTest, EnumAndFlagsValuesPrintTheirNames) {
    auto checked = CheckCode("enum E { A, B = 5, C } flags F { Red, Green, Blue, None = 0 }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    // The values must be bound before ToStringHook is called below, since checking alone leaves
    // the getters without them.
    BindValues(checked->tree.Root->Enums[0]);
    BindValues(checked->tree.Root->Enums[1]);
    BoundType* e = checked->FindType("E");
    BoundType* f = checked->FindType("F");
    struct Case {
        BoundType* type;
        int32_t value;
        const char* text;
    };
    // Red, Green and Blue are 1, 2 and 4, so 5 is Red | Blue. In 9 only the 1 has a name, and the
    // whole number follows in brackets; 8 has no named bit at all and prints as a plain number.
    // Zero prints as "0" even though None is declared with that value.
    const Case cases[] = {{e, 5, "B"},       {e, 6, "C"}, {e, 7, "7"}, {f, 5, "Red | Blue"},
                          {f, 9, "Red (9)"}, {f, 8, "8"}, {f, 0, "0"}, {f, 2, "Green"}};
    for (const Case& c : cases) EXPECT_EQ(Text(c.type->ToStringHook(c.type, &c.value)), c.text) << c.value;
}

TEST(CheckerDeclarationTest, ClassesGetTheirMembersInDeclarationOrder) {
    auto checked = CheckCode(
        "class A {\n"
        "  var N : Integer = 1;\n"
        "  [Hidden] var P : Real { get { return 1; } set { } }\n"
        "  constructor() {}\n"
        "  constructor(n : Integer) {}\n"
        "  destructor() {}\n"
        "  function G(a : Integer) {}\n"
        "  [Virtual] function G(a : Real) : Real { return a; }\n"
        "  [Static] function S() {}\n"
        "}\n"
        "struct S { var X : Real; }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    BoundType* a = checked->FindType("A");
    EXPECT_EQ(a->IsNative, 0);
    EXPECT_EQ(a->CopyMode, BoundType::ReferenceType);
    // A class gets the releasing hook even when, as here, its members are only numbers. A struct
    // gets none, since it may contain nothing but value types.
    EXPECT_EQ(a->FieldReleaseHook, ReleaseObjectHandles);
    EXPECT_EQ(checked->FindType("S")->FieldReleaseHook, nullptr);
    EXPECT_EQ(Text(a->PreConstructor->Name), "[PreConstructor]A");
    EXPECT_EQ(checked->FindClass("A")->PreConstructor, a->PreConstructor);

    // A variable without accessors is found as a field; one with a get or set block, like P, is
    // found through GetInstanceGetterSetter instead.
    Field* n = a->GetInstanceField(String("N"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->PropertyType, Core::GetInstance().IntegerType);
    EXPECT_EQ(n->Location.StartLine, 2);
    // Fields have their generated accessors by the time bodies are checked.
    EXPECT_NE(n->Get, nullptr);
    EXPECT_NE(n->Set, nullptr);

    Property* p = a->GetInstanceGetterSetter(String("P"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->IsHidden, 1);
    // Fields and properties share the node's Variables in source order, so P, declared after N, is
    // at index 1.
    MemberVariableNode* pNode = checked->FindClass("A")->Variables[1];
    EXPECT_EQ(p->Get, pNode->Get->DefinedFunction);
    EXPECT_EQ(p->Set, pNode->Set->DefinedFunction);
    // Hiding a property hides its getter too, though the attribute is written only once, before
    // the property.
    EXPECT_EQ(p->Get->IsHidden, 1);
    // The script declares no parameter for set; the setter receives one called value, of the
    // property's type.
    EXPECT_EQ(Text(p->Set->FunctionType->GetSignatureText()), "(value : Real)");

    EXPECT_EQ(Names(a->Constructors), (std::vector<std::string>{"()", "(n : Integer)"}));
    ASSERT_NE(a->Destructor, nullptr);
    EXPECT_EQ(Text(a->Destructor->Name), "[Destructor]");
    const Vorn::Array<Function*>* g = a->GetOverloadedInstanceFunctions(String("G"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Names(*g), (std::vector<std::string>{"(a : Integer)", "(a : Real) : Real"}));
    // An attribute belongs to the one overload it is written before: the second G is virtual, the
    // first is not.
    EXPECT_EQ((*(*g)[0])->IsVirtual, 0);
    EXPECT_EQ((*(*g)[1])->IsVirtual, 1);
    const Vorn::Array<Function*>* s = a->GetOverloadedStaticFunctions(String("S"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ((*(*s)[0])->This, nullptr);
}

TEST(CheckerDeclarationTest, StaticAndInstanceMembersOfOneNameDoNotCollide) {
    // The static X needs a get block, because a static variable without accessors is refused.
    auto checked = CheckCode("class A { [Static] var X : Integer { get { return 1; } } var X : Integer; }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    BoundType* a = checked->FindType("A");
    EXPECT_NE(a->GetStaticGetterSetter(String("X")), nullptr);
    EXPECT_NE(a->GetInstanceField(String("X")), nullptr);
}

TEST(CheckerDeclarationTest, CommentsAndAttributesDescribeDeclarations) {
    // The doubled backslash puts a backslash and a t into the script, so it is the script's own
    // escape that gets decoded, not one of C++.
    auto checked = CheckCode(
        "// A thing\n"
        "//   that moves.\n"
        "[Tag(\"a\\tb\", 2.5, true, null)] [Hidden] class A {\n"
        "  // How far.\n"
        "  [Range(min: 0, max: 10)] var Distance : Real;\n"
        "  // Moves it.\n"
        "  function Move() {}\n"
        "  //   \n"
        "  var Blank : Real;\n"
        "}\n"
        "enum E {\n"
        "  // The first.\n"
        "  First\n"
        "}");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    BoundType* a = checked->FindType("A");
    // The comment's lines are joined by a line break, and the spaces after the slashes are dropped
    // from each.
    EXPECT_EQ(Text(a->Description), "A thing\nthat moves.");
    EXPECT_EQ(a->IsHidden, 1);
    // Hidden sets the flag and still stays in the list of attributes, after Tag.
    ASSERT_EQ(a->Attributes.Size(), 2u);
    const Attribute& tag = *a->Attributes[0];
    EXPECT_EQ(Text(tag.Name), "Tag");
    ASSERT_EQ(tag.Parameters.Size(), 4u);
    EXPECT_EQ(tag.Parameters[0]->Kind, AttributeParameter::ValueKind::String);
    // Text keeps the literal as written, with its quotes and escape, while StringValue holds the
    // decoded characters, here with a real tab.
    EXPECT_EQ(Text(tag.Parameters[0]->Text), "\"a\\tb\"");
    EXPECT_EQ(Text(tag.Parameters[0]->StringValue), "a\tb");
    EXPECT_EQ(tag.Parameters[1]->Kind, AttributeParameter::ValueKind::Number);
    EXPECT_EQ(tag.Parameters[1]->Value, 2.5);
    EXPECT_EQ(tag.Parameters[2]->Kind, AttributeParameter::ValueKind::Boolean);
    // Booleans share the numeric Value field with numbers: true is stored as 1.
    EXPECT_EQ(tag.Parameters[2]->Value, 1);
    EXPECT_EQ(tag.Parameters[3]->Kind, AttributeParameter::ValueKind::Null);

    Field* distance = a->GetInstanceField(String("Distance"));
    EXPECT_EQ(Text(distance->Description), "How far.");
    const Attribute& range = *distance->Attributes[0];
    EXPECT_EQ(Text(range.Parameters[0]->Name), "min");
    EXPECT_EQ(Text(range.Parameters[1]->Name), "max");
    EXPECT_EQ(range.Parameters[1]->Value, 10);
    EXPECT_EQ(distance->IsHidden, 0);
    EXPECT_EQ(Text((*(*a->GetOverloadedInstanceFunctions(String("Move")))[0])->Description), "Moves it.");
    // A comment of nothing but spaces counts as no description, so the result is an empty string.
    EXPECT_EQ(a->GetInstanceField(String("Blank"))->Description, String());
    EXPECT_EQ(Text(checked->tree.Root->Enums[0]->Values[0]->IntegerProperty->Description), "The first.");
}

TEST(CheckerDeclarationTest, SentEventsNameOneStaticPropertyOfEventsPerName) {
    auto checked = CheckCode(
        "class A {\n  // When it dies.\n  sends Died : Integer;\n}\nclass B { sends Died : "
        "String; sends Born : A; }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    ClassNode* a = checked->FindClass("A");
    ClassNode* b = checked->FindClass("B");
    Property* died = a->SendsEvents[0]->EventProperty;
    ASSERT_NE(died, nullptr);
    // A declared Died first and owns the property, so the node of the second sender has none; code
    // that walks SendsEvents must expect null here.
    EXPECT_EQ(b->SendsEvents[0]->EventProperty, nullptr);
    EXPECT_NE(b->SendsEvents[1]->EventProperty, nullptr);
    // The property yields the event's name, hence String; the type sent with the event, Integer,
    // shows up only in the description.
    EXPECT_EQ(died->PropertyType, Core::GetInstance().StringType);
    EXPECT_EQ(died->IsStatic, 1);
    EXPECT_EQ(Text(died->Description), "Event Type: Integer. When it dies.");
    const auto* extensions =
        checked->builder.GetLibrary()->StaticExtensionProperties.FindPair(TypeId<Events>()->Hash());
    ASSERT_NE(extensions, nullptr);
    // Three sends declarations give two properties, because Died is shared by A and B.
    EXPECT_EQ(extensions->value.Count(), 2u);
    EXPECT_EQ(extensions->value.FindValue(String("Died"), nullptr), died);

    BoundType* bType = checked->FindType("B");
    // The bound type lists both events of B, including the Died whose node got no property.
    ASSERT_EQ(bType->SendsEvents.Size(), 2u);
    EXPECT_EQ(Text((*bType->SendsEvents[1])->Name), "Born");
    EXPECT_EQ((*bType->SendsEvents[1])->SentType, checked->FindType("A"));
    // Script code reads the name through the property of Events.
    auto reads = CheckCode("class A { sends Died : Integer; function F() { var n = Events.Died; } }");
    EXPECT_TRUE(reads->passed) << reads->FirstError();
}

TEST(CheckerDeclarationTest, ReferenceMembersCloseNoCompositionCycle) {
    // Classes refer to each other without containing each other, so the first pair is no cycle. Q
    // holds P twice, which repeats a type but never leads back to Q.
    for (const char* code : {"class S { var T : T2; } class T2 { var S : S; }",
                             "struct P { var X : Real; } struct Q { var A : P; var B : P; }",
                             "class C : Gadget { constructor() : base() {} }"}) {
        auto checked = CheckCode(code);
        EXPECT_TRUE(checked->passed) << code << checked->FirstError();
    }
}

// 256 levels of base classes and structs held by value, the most there may be, in either order
// of declaration.
TEST(CheckerDeclarationTest, BasesAndStructsNestUpToTheLimit) {
    // Each pair is the first type of a chain and the pattern for the rest, in which <n> is the
    // type's own number and <m> the one before it.
    const std::pair<std::string, std::string> chains[] = {
        {"class C0 : Gadget { constructor() : base() {} }", "class C<n> : C<m> {}"},
        {"struct S0 { var X : Real2; }", "struct S<n> { var Inner : S<m>; }"},
    };
    for (bool deepestFirst : {false, true})
        for (const auto& [root, linked] : chains) {
            // 257 types are numbered 0 to 256, so the last one lies exactly 256 levels from the
            // first. The base Gadget of C0 takes up no level.
            auto checked = CheckCode(TypeChain(root, linked, 257, deepestFirst));
            EXPECT_TRUE(checked->passed) << root << checked->FirstError();
        }
}

// Listens to "TypeParsed" and keeps the name and line of each type announced.
class TypeParsedListener : public EventHandler {
public:
    // Asking for a field that no type has forces the lookup through all the bases, so a cycle of
    // bases that was still closed would show up here.
    void OnTypeParsed(ParseEvent* event) {
        announced.push_back(Text(event->Type->Name) + "@" + std::to_string(event->Location.StartLine));
        builder = event->Builder;
        EXPECT_EQ(event->Type->GetInstanceField(String("Unknown")), nullptr);
    }

    std::vector<std::string> announced;
    LibraryBuilder* builder = nullptr;
};

TEST(CheckerDeclarationTest, EveryClassThenEveryEnumIsAnnouncedButNoTemplate) {
    CheckedSource checked;
    TypeParsedListener listener;
    // The connection must be made before Run, which sends the events, and the listener is passed
    // by address, so it must stay alive until Run has returned.
    ConnectMemberFunction(&checked.project, GlobalNames::TypeParsed(), &TypeParsedListener::OnTypeParsed, &listener);
    checked.AddEntries({"enum E { X }\nclass H[T] { var V : T; }\nclass A { var B : H[Real]; }\nstruct S {}"});
    checked.Run();
    ASSERT_TRUE(checked.passed) << checked.FirstError();
    EXPECT_EQ(listener.announced, (std::vector<std::string>{"A@3", "S@4", "H[Real]@2", "E@1"}));
    EXPECT_EQ(listener.builder, &checked.builder);
}

// Listeners look the types up through their bases: a cycle of bases is cut before they hear of
// its types.
TEST(CheckerDeclarationTest, TypesOfACycleOfBasesAreAnnouncedWithTheCycleCut) {
    CheckedSource checked;
    TypeParsedListener listener;
    ConnectMemberFunction(&checked.project, GlobalNames::TypeParsed(), &TypeParsedListener::OnTypeParsed, &listener);
    checked.AddEntries({"class A : B {}\nclass B : A {}"});
    checked.Run();
    // The cycle is still reported as an error; the announcements below come in spite of it.
    EXPECT_EQ(checked.recorder.errors[0].code, ErrorCode::CompositionCycleDetected);
    EXPECT_EQ(listener.announced, (std::vector<std::string>{"A@1", "B@2"}));
}

TEST(CheckerDeclarationTest, ObjectsReleaseTheirHandlesDelegatesAndAnyValues) {
    auto checked = CheckCode("class A { var S : String; var D : delegate (); var N : Integer; var V : any; }");
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    BoundType* a = checked->FindType("A");
    // The layout must be computed first: the offsets and the size read below come from it.
    ComputeTypeLayout(a);
    ASSERT_EQ(a->HandleFieldOffsets.Size(), 1u);
    ASSERT_EQ(a->DelegateFieldOffsets.Size(), 1u);
    ASSERT_EQ(a->AnyFieldOffsets.Size(), 1u);

    String text("held");
    Handle handle;
    handle.Manager = HandleManagerRegistry::GetInstance().FindShared(StringManager::Id);
    handle.StoredType = Core::GetInstance().StringType;
    handle.Manager->ObjectToHandle(&text, handle);
    // The count is taken after the handle was made, so whatever the handle itself holds is part of
    // the baseline.
    int32_t references = text.ReferenceCount();

    // The buffer is zeroed and aligned for any member; the assertion after it makes sure that the
    // object fits into 256 bytes.
    alignas(std::max_align_t) unsigned char object[256] = {};
    ASSERT_LE(a->Size, static_cast<int32_t>(sizeof(object)));
    // The values are built in place and their destructors never run, so ReleaseObjectHandles is
    // the only one to give their references back.
    new (object + *a->HandleFieldOffsets[0]) Handle(handle);
    (new (object + *a->DelegateFieldOffsets[0]) Delegate())->This = handle;
    new (object + *a->AnyFieldOffsets[0]) Any(&handle, Core::GetInstance().StringType);
    // One reference each for the handle field, the This of the delegate and the copy inside the
    // any; N adds none.
    EXPECT_EQ(text.ReferenceCount(), references + 3);
    ReleaseObjectHandles(a, object);
    EXPECT_EQ(text.ReferenceCount(), references);
}

}  // namespace
}  // namespace Mivra
