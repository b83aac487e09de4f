/*
 * Exercises how a bound type files its functions, fields, properties and constructors, and how
 * look-ups by name, signature or parameter types find them again. The tests build small types in a
 * TypeStore, add members to a base and a derived type, and then ask the derived one, so that
 * climbing to the base and hiding by name become visible. Adding a member and finding it are
 * checked apart, because a member whose add reports false is still listed. The last tests cover
 * types without members and the identity hash of a function.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../LiveObjectCheck.hpp"
#include "TypeStore.hpp"

namespace Mivra {
namespace {

constexpr uint32_t StaticFunctions = Type::FindStaticFunctions;
// Passing 0 instead of these flags means an instance look-up that may climb to the base types.
constexpr uint32_t OwnTypeOnly = Type::FindInOwnTypeOnly;

// A null list and an empty one both come out as an empty vector. Tests that need to tell them
// apart compare the returned pointer itself.
std::vector<Function*> Listed(const Vorn::Array<Function*>* functions) {
    if (functions == nullptr) return {};
    return std::vector<Function*>(functions->begin(), functions->end());
}

class MemberLookupTest : public testing::Test {
protected:
    // Declared first, so it is constructed before the store and destroyed after it. The types made
    // by the initializers below depend on the store and on each other in this order.
    LiveObjectCheck live;
    TypeStore store;
    BoundType* integer = store.Value("Integer", 4);
    BoundType* real = store.Value("Real", 4);
    DelegateType* takesInteger = store.Signature({{"value", integer}}, nullptr);
    DelegateType* takesReal = store.Signature({{"value", real}}, nullptr);
    DelegateType* takesNothing = store.Signature({}, nullptr);
    BoundType* base = store.Class("Base");
    BoundType* derived = store.Class("Derived", base);
};

TEST_F(MemberLookupTest, OverloadsOfOneSignatureAreAllFiledAndTheSecondReportsIt) {
    Function* first = store.Method(base, "Move", takesInteger);
    // The signature is a fresh request with equal parameters, so the clash with the first function
    // has to be recognised from what the signature contains and not from the caller passing the
    // same variable.
    Function* again = store.Method(base, "Move", store.Signature({{"value", integer}}, nullptr));
    Function* other = store.Method(base, "Move", takesReal);

    EXPECT_TRUE(base->AddFunction(first));
    EXPECT_FALSE(base->AddFunction(again));
    EXPECT_TRUE(base->AddFunction(other));
    // The false result is a report and not a rejection: the clashing function keeps its place
    // between the other two, in the order of the calls.
    EXPECT_EQ(Listed(base->GetOverloadedInstanceFunctions(Vorn::String("Move"))), (std::vector{first, again, other}));
    EXPECT_EQ(Listed(&base->AllFunctions), (std::vector{first, again, other}));
}

TEST_F(MemberLookupTest, StaticAndInstanceFunctionsLiveApart) {
    Function* instance = store.Method(base, "Make", takesNothing);
    // The trailing true makes the function static. Both functions have the name Make, yet neither
    // list below contains the other's function.
    Function* staticOne = store.Method(base, "Make", takesInteger, true);
    base->AddFunction(instance);
    base->AddFunction(staticOne);

    const Vorn::String name("Make");
    EXPECT_EQ(Listed(base->GetOverloadedInstanceFunctions(name)), (std::vector{instance}));
    EXPECT_EQ(Listed(base->GetOverloadedStaticFunctions(name)), (std::vector{staticOne}));
}

TEST_F(MemberLookupTest, LookUpsClimbTheBasesAndADerivedNameHidesEveryBaseOverload) {
    Function* baseJump = store.Method(base, "Jump", takesInteger);
    Function* baseRun = store.Method(base, "Run", takesNothing);
    Function* derivedJump = store.Method(derived, "Jump", takesReal);
    base->AddFunction(baseJump);
    base->AddFunction(store.Method(base, "Jump", takesNothing));
    base->AddFunction(baseRun);
    derived->AddFunction(derivedJump);
    Field* health = store.NewField(base, "Health", real);
    // The trailing true makes this property static, which is why the static look-up below finds it
    // and the instance look-up returns null.
    Property* speed = store.NewGetterSetter(base, "Speed", real, true);
    base->AddField(health);
    base->AddGetterSetter(speed);

    // Base has two overloads of Jump, taking an Integer and nothing, but the search ends at
    // Derived because it has the name. A caller that wants the base overloads has to ask the base.
    EXPECT_EQ(Listed(derived->GetOverloadedInstanceFunctions(Vorn::String("Jump"))), (std::vector{derivedJump}));
    EXPECT_EQ(Listed(derived->GetOverloadedInstanceFunctions(Vorn::String("Run"))), (std::vector{baseRun}));
    // A name that no type in the chain has gives null and not an empty list, so callers must test
    // the pointer before iterating.
    EXPECT_EQ(derived->GetOverloadedInstanceFunctions(Vorn::String("Fly")), nullptr);
    EXPECT_EQ(derived->GetInstanceField(Vorn::String("Health")), health);
    EXPECT_EQ(derived->GetStaticGetterSetter(Vorn::String("Speed")), speed);
    EXPECT_EQ(derived->GetInstanceGetterSetter(Vorn::String("Speed")), nullptr);
    EXPECT_EQ(derived->GetStaticField(Vorn::String("Health")), nullptr);
}

TEST_F(MemberLookupTest, ASecondMemberOfANameIsListedButNotFoundAndFieldsAndPropertiesShareNames) {
    Field* first = store.NewField(base, "Size", integer);
    Field* second = store.NewField(base, "Size", real);
    Property* property = store.NewGetterSetter(base, "Size", real);

    EXPECT_TRUE(base->AddField(first));
    EXPECT_FALSE(base->AddField(second));
    // The name Size is already taken by two fields, but fields and getter-setters are checked for
    // duplicates separately, so this first property of the name is accepted and the next one is
    // not.
    EXPECT_TRUE(base->AddGetterSetter(property));
    EXPECT_FALSE(base->AddGetterSetter(store.NewGetterSetter(base, "Size", integer)));
    EXPECT_EQ(base->GetInstanceField(Vorn::String("Size")), first);
    EXPECT_EQ(base->GetInstanceGetterSetter(Vorn::String("Size")), property);
    // Two fields and two getter-setters make 4, counting both members whose add returned false.
    ASSERT_EQ(base->AllProperties.Size(), 4u);
    // Indexing the array gives a pointer to the slot, so the extra dereference is needed to reach
    // the stored property. Slot 1 holds the second field, in the order of adding.
    EXPECT_EQ(*base->AllProperties[1], second);
}

TEST_F(MemberLookupTest, FindFunctionStopsAtTheFirstTypeThatHasTheName) {
    Function* baseJump = store.Method(base, "Jump", takesInteger);
    base->AddFunction(baseJump);
    base->AddFunction(store.Method(base, "Run", takesInteger));
    derived->AddFunction(store.Method(derived, "Run", takesReal));
    Function* spawn = store.Method(base, "Spawn", takesInteger, true);
    base->AddFunction(spawn);
    // A separate request with the same parameters as takesInteger, used to show that a match does
    // not depend on the caller holding the very signature the function was declared with.
    DelegateType* sameAsTakesInteger = store.Signature({{"value", integer}}, nullptr);

    EXPECT_EQ(derived->FindFunction(Vorn::String("Jump"), sameAsTakesInteger, 0), baseJump);
    EXPECT_EQ(derived->FindFunction(Vorn::String("Jump"), takesInteger, OwnTypeOnly), nullptr);
    // Derived's Run takes a Real and Base's takes an Integer. The search stops at Derived on the
    // name alone, so the fitting base overload is not reached and the result is null.
    EXPECT_EQ(derived->FindFunction(Vorn::String("Run"), takesInteger, 0), nullptr) << "Derived has Run";
    EXPECT_EQ(derived->FindFunction(Vorn::String("Spawn"), takesInteger, StaticFunctions), spawn);
    EXPECT_EQ(derived->FindFunction(Vorn::String("Spawn"), takesInteger, 0), nullptr);
}

TEST_F(MemberLookupTest, FindFunctionByParametersComparesParameterTypesOnly) {
    Function* jump = store.Method(base, "Jump", store.Signature({{"height", integer}, {"speed", real}}, integer));
    base->AddFunction(jump);
    derived->AddFunction(store.Method(derived, "Land", takesNothing));
    Vorn::Array<Type*> parameters;
    parameters.PushBack(store.Value("Integer", 4));
    parameters.PushBack(real);
    Vorn::Array<Type*> oneParameter;
    oneParameter.PushBack(integer);

    // Neither the parameter names height and speed nor the Integer return type are given to the
    // search, and Jump is still found through the base.
    EXPECT_EQ(derived->FindFunctionByParameters(Vorn::String("Jump"), parameters, nullptr, 0), jump);
    EXPECT_EQ(derived->FindFunctionByParameters(Vorn::String("Jump"), parameters, nullptr, OwnTypeOnly), nullptr);
    EXPECT_EQ(derived->FindFunctionByParameters(Vorn::String("Jump"), oneParameter, nullptr, 0), nullptr);
    // Land exists on Derived but takes no parameters, so one argument type does not match it: the
    // number of parameters counts as well as their types.
    EXPECT_EQ(derived->FindFunctionByParameters(Vorn::String("Land"), oneParameter, nullptr, 0), nullptr);
}

TEST_F(MemberLookupTest, InheritedConstructorsComeFromTheNearestBaseWithSomeButNotPastANativeType) {
    BoundType* native = store.Class("Native");
    BoundType* scriptBase = store.Class("ScriptBase", native);
    BoundType* scriptClass = store.Class("ScriptClass", scriptBase);
    // Types from the store count as native unless this is cleared. The chain is ScriptClass,
    // ScriptBase, Native, and just the last stays native.
    scriptBase->IsNative = 0;
    scriptClass->IsNative = 0;
    Function* constructor = store.Method(scriptBase, "[Constructor]", takesInteger);
    scriptBase->Constructors.PushBack(constructor);
    EXPECT_EQ(Listed(scriptClass->GetInheritedConstructors()), (std::vector{constructor}));

    scriptBase->Constructors.Clear();
    BoundType* root = store.Class("Root");
    root->Constructors.PushBack(constructor);
    // Root is put above Native with a constructor of its own, as bait: a search that climbed past
    // Native would find it.
    native->BaseType = root;
    // ScriptBase now has no constructors, so the search moves on to Native and ends there although
    // that list is empty too. The result is the address of the empty list, not null, which is why
    // pointers are compared.
    EXPECT_EQ(scriptClass->GetInheritedConstructors(), &native->Constructors);
    EXPECT_EQ(native->GetInheritedConstructors(), &native->Constructors) << "a native type answers its own list";
}

TEST_F(MemberLookupTest, GetDefaultConstructorTakesTheFirstWithoutParameters) {
    Function* withValue = store.Method(base, "[Constructor]", takesInteger);
    Function* plain = store.Method(base, "[Constructor]", takesNothing);
    Function* plainAgain = store.Method(base, "[Constructor]", takesNothing);
    EXPECT_EQ(GetDefaultConstructor(&base->Constructors), nullptr);
    base->Constructors.PushBack(withValue);
    // A constructor that needs an argument does not serve as a default, so a list that is not
    // empty can still give null.
    EXPECT_EQ(GetDefaultConstructor(&base->Constructors), nullptr);
    base->Constructors.PushBack(plain);
    base->Constructors.PushBack(plainAgain);
    // Two constructors without parameters are in the list, at positions 1 and 2, and the earlier
    // one is returned. A null list is accepted and gives null.
    EXPECT_EQ(GetDefaultConstructor(&base->Constructors), plain);
    EXPECT_EQ(GetDefaultConstructor(nullptr), nullptr);
}

TEST_F(MemberLookupTest, TypesThatAreNotBoundTypesHaveNoMembers) {
    const Vorn::String name("Anything");
    Vorn::Array<Type*> none;
    // One type of each kind made here is asked through the base class Type, whose answers must be
    // null or empty without the caller checking the kind first.
    const Type* others[] = {store.NewAny(), store.Ref(integer), takesInteger};
    for (const Type* type : others) {
        EXPECT_EQ(type->GetOverloadedInstanceFunctions(name), nullptr);
        EXPECT_EQ(type->GetOverloadedStaticFunctions(name), nullptr);
        EXPECT_EQ(type->GetInstanceField(name), nullptr);
        EXPECT_EQ(type->GetStaticGetterSetter(name), nullptr);
        EXPECT_EQ(type->GetConstructors(), nullptr);
        EXPECT_EQ(type->GetInheritedConstructors(), nullptr);
        EXPECT_EQ(type->FindFunctionByParameters(name, none, nullptr, 0), nullptr);
        EXPECT_TRUE(type->GetSendsEvents().empty());
    }
}

TEST_F(MemberLookupTest, FunctionIdentityCombinesThisSignatureOwnerAndName) {
    BoundType* player = store.Class("Player");
    DelegateType* signature = store.Signature({{"text", store.Class("String")}}, store.Value("Boolean", 1));
    // Expected identities worked out by hand from the identity rule.
    EXPECT_EQ(store.Method(player, "Check", signature)->Hash(), 0x0F2232F222946978u);
    // The arguments differ from the call above in the static flag alone. The upper 32 bits stay
    // 0x0F2232F2 and the lower 32 change, so an instance and a static function of the same name
    // and signature get distinct identities.
    EXPECT_EQ(store.Method(player, "Check", signature, true)->Hash(), 0x0F2232F254FD4781u);
}

}  // namespace
}  // namespace Mivra
