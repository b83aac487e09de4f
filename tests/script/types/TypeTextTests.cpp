/*
 * Checks the texts by which types, functions and properties describe themselves. Each test builds
 * objects in the store and compares their text with a literal. Signature texts depend on the
 * global core types, because a return type is left out when it is the language's Void object, so
 * the fixture swaps its own Void in before a test and puts the old one back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "../LiveObjectCheck.hpp"
#include "TypeStore.hpp"
#include "script/types/CoreTypes.hpp"

namespace Mivra {
namespace {

// Copies by length into a std::string, so that a comparison covers the whole text and a failure
// prints it.
std::string Text(const Vorn::String& text) { return std::string(text.Data(), text.Size()); }

class TypeTextTest : public testing::Test {
protected:
    // The store's Void stands in for the language's own while the test runs.
    void SetUp() override {
        // Saved first, since the next line overwrites the global entry.
        languageVoid = GetCoreTypes().Void;
        GetCoreTypes().Void = voidType;
    }
    // Runs before the fixture's members are destroyed, so the global entry never points to a Void
    // that the store has already freed.
    void TearDown() override { GetCoreTypes().Void = languageVoid; }

    Type* languageVoid = nullptr;

    LiveObjectCheck live;
    // Declared before the types below, whose initializers call it.
    TypeStore store;
    BoundType* voidType = store.Value("Void", 0);
    BoundType* integer = store.Value("Integer", 4);
    BoundType* real = store.Value("Real", 4);
    BoundType* string = store.Class("String");
    BoundType* boolean = store.Value("Boolean", 1);
};

TEST_F(TypeTextTest, TypeNamesByKind) {
    struct Case {
        const Type* type;
        const char* name;
    };
    // The rows cover a return type that is left out, an unnamed parameter, which loses its colon
    // along with its name, and a delegate as a parameter, whose whole text is nested in the outer
    // one.
    const Case cases[] = {
        {integer, "Integer"},
        {store.NewAny(), "any"},
        {store.Ref(integer), "ref Integer"},
        {store.Signature({}, voidType), "delegate ()"},
        {store.Signature({}, integer), "delegate () : Integer"},
        {store.Signature({{"a", integer}, {"b", real}}, real), "delegate (a : Integer, b : Real) : Real"},
        {store.Signature({{"", integer}, {"b", string}}, voidType), "delegate (Integer, b : String)"},
        {store.Signature({{"f", store.Signature({}, integer)}}, voidType), "delegate (f : delegate () : Integer)"},
    };
    for (const Case& c : cases) {
        // Both calls must give the same text for a type of any of these kinds.
        EXPECT_EQ(Text(c.type->GetTypeName()), c.name);
        EXPECT_EQ(Text(c.type->ToString()), c.name);
    }
}

TEST_F(TypeTextTest, SignatureTextLeavesOutAVoidReturnByObjectNotByName) {
    EXPECT_EQ(Text(store.Signature({{"a", integer}, {"b", real}}, real)->GetSignatureText()),
              "(a : Integer, b : Real) : Real");
    EXPECT_EQ(Text(store.Signature({}, voidType)->GetSignatureText()), "()");
    // A second type called Void isn't the object in the core types, so its name is written out
    // like any other return type.
    EXPECT_EQ(Text(store.Signature({}, store.Value("Void", 0))->GetSignatureText()), "() : Void");
}

TEST_F(TypeTextTest, FunctionTextsMarkStaticFunctionsAndNameTheOwner) {
    BoundType* owner = store.Class("Player");
    DelegateType* toBoolean = store.Signature({{"text", string}}, boolean);
    DelegateType* toVoid = store.Signature({{"text", string}}, voidType);

    // ToString marks a static function and omits the owner.
    EXPECT_EQ(Text(store.Method(owner, "Check", toBoolean, true)->ToString()),
              "[Static] Check(text : String) : Boolean");
    EXPECT_EQ(Text(store.Method(owner, "Check", toBoolean)->ToString()), "Check(text : String) : Boolean");
    EXPECT_EQ(Text(store.Method(owner, "Check", toVoid)->ToString()), "Check(text : String)");
    // ToSignatureString does the reverse for the same kind of function: it puts the owner's name
    // in front and has no static mark.
    EXPECT_EQ(Text(store.Method(owner, "Check", toBoolean, true)->ToSignatureString()),
              "Player.Check(text : String) : Boolean");
}

TEST_F(TypeTextTest, PropertyTextsMarkStaticProperties) {
    BoundType* owner = store.Class("Player");
    // Fields and getter-setter properties share one format, name before type, with the mark in
    // front when static.
    EXPECT_EQ(Text(store.NewField(owner, "Health", real)->ToString()), "Health : Real");
    EXPECT_EQ(Text(store.NewGetterSetter(owner, "Count", integer, true)->ToString()), "[Static] Count : Integer");
}

}  // namespace
}  // namespace Mivra
