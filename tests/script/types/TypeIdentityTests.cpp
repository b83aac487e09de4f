/*
 * Checks how types are identified and related: the identity hash of each kind, sameness, the walk
 * up the base chain and the kind tests that also accept null. The fixture builds its types in a
 * TypeStore, and separate calls to it return separate objects, so a sameness check that passes
 * between two of them rests on content and not on addresses. The first tests pin the hashes down;
 * a later one forces equal hashes on unequal types, to show that a matching hash alone doesn't
 * make two types the same.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "../LiveObjectCheck.hpp"
#include "TypeStore.hpp"

namespace Mivra {
namespace {

class TypeIdentityTest : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the store frees its types before live is
    // destroyed.
    LiveObjectCheck live;
    TypeStore store;
    BoundType* integer = store.Value("Integer", 4);
    BoundType* real = store.Value("Real", 4);
};

// Expected identities worked out by hand from the identity rules.
TEST_F(TypeIdentityTest, IdentitiesFollowTheRulesOfEachKind) {
    struct Case {
        const char* what;
        const Type* type;
        uint64_t identity;
    };
    // The first identity fits in 32 bits while the others need more, so an identity cut to 32 bits
    // on its way out would fail the later rows.
    const Case cases[] = {
        {"bound type: the name's String hash", integer, 0xA1797A43},
        {"any", store.NewAny(), 0x0A9B9A06BE5B6E65},
        {"ref Integer", store.Ref(integer), 0x01A4E01AD79CDEE4},
        {"(a : Integer, b : Real) : Real", store.Signature({{"a", integer}, {"b", real}}, real), 0xAED97EE2A6EA90C9},
    };
    for (const Case& c : cases) EXPECT_EQ(c.type->Hash(), c.identity) << c.what;
}

TEST_F(TypeIdentityTest, ByteHashReadsEveryByteAndSpreadsCounters) {
    // With a length of 0 the null pointer must not be read.
    EXPECT_EQ(ByteHash(nullptr, 0), 0u);
    char fifty[50];
    // The characters run from 65 to 114, so they fit in a signed char too.
    for (int i = 0; i < 50; ++i) fifty[i] = static_cast<char>('A' + i);
    const uint32_t whole = ByteHash(fifty, 50);
    for (int i = 0; i < 50; ++i) {
        char changed[50];
        std::memcpy(changed, fifty, sizeof(changed));
        // Flips the lowest bit, the smallest change a byte can have: 'A', 65, becomes 64. A hash
        // that left out byte i would return the value of whole again.
        changed[i] ^= 1;
        EXPECT_NE(ByteHash(changed, 50), whole) << "byte " << i;
    }
    // 4 096 counters in a table of 8 192 slots chosen by the low bits: spread at random they
    // fill about 3 220 slots.
    std::set<uint32_t> slots;
    // The remainder by 8192 keeps the low 13 bits. Random spreading gives 8192 * (1 - e^-0.5),
    // about 3223 distinct slots, so the bound of 3100 tolerates some 120 fewer but not a hash that
    // piles counters onto the same slots.
    for (int32_t i = 0; i < 4096; ++i) slots.insert(ByteHash(&i, sizeof(i)) % 8192);
    EXPECT_GT(slots.size(), 3100u);
}

TEST_F(TypeIdentityTest, BoundTypesOfTheSameNameAreTheSameTypeAndEachIsTheOther) {
    // The size differs on purpose, 8 against 4: only the name may decide. Neither type is the
    // other's base, so IsA has to succeed on the name as well, in both directions.
    BoundType* other = store.Value("Integer", 8);
    EXPECT_TRUE(IsSame(integer, other));
    EXPECT_TRUE(IsA(integer, other));
    EXPECT_TRUE(IsA(other, integer));
    EXPECT_FALSE(IsSame(integer, real));
}

// A name of 64 bytes whose hash skips the byte that tells it from another.
std::string SampledAlike(char unsampled) { return "Shape" + std::string(57, 'x') + unsampled + "x"; }

// An identity is a hash, which types of different names or signatures can share; they stay
// different types.
TEST_F(TypeIdentityTest, TypesThatOnlyShareAnIdentityAreDifferentTypes) {
    // Both names have 5 + 57 + 1 + 1 = 64 bytes and differ only at index 62.
    const std::string firstName = SampledAlike('A');
    const std::string secondName = SampledAlike('B');
    BoundType* first = store.Class(firstName.c_str());
    BoundType* second = store.Class(secondName.c_str());
    // The collision is the precondition of the checks below. If the String hash changed so that it
    // read index 62, this stops the test instead of letting it pass without testing anything.
    ASSERT_EQ(first->Hash(), second->Hash());
    EXPECT_FALSE(IsSame(first, second));
    EXPECT_FALSE(IsA(first, second));
    BoundType* firstValue = store.Value(firstName.c_str(), 4);
    BoundType* secondValue = store.Value(secondName.c_str(), 4);
    EXPECT_FALSE(IsSame(store.Ref(firstValue), store.Ref(secondValue)));
    // The counterpart to the line above: the referenced types are two objects here as well, but
    // their names are equal, so the refs are the same type.
    EXPECT_TRUE(IsSame(store.Ref(firstValue), store.Ref(store.Value(firstName.c_str(), 4))));
    // The collision carries over to signatures: the parameter types have equal identities, so the
    // delegate types do too, and IsSame must look at the parameter types themselves.
    DelegateType* byFirst = store.Signature({{"a", first}}, real);
    DelegateType* bySecond = store.Signature({{"a", second}}, real);
    ASSERT_EQ(byFirst->Hash(), bySecond->Hash());
    EXPECT_FALSE(IsSame(byFirst, bySecond));
    // Here the parameter types are one object and the colliding text is the parameter's name,
    // which therefore has to be compared as text and not by its hash.
    DelegateType* namedFirst = store.Signature({{firstName.c_str(), integer}}, real);
    DelegateType* namedSecond = store.Signature({{secondName.c_str(), integer}}, real);
    ASSERT_EQ(namedFirst->Hash(), namedSecond->Hash());
    EXPECT_FALSE(IsSame(namedFirst, namedSecond));
}

TEST_F(TypeIdentityTest, DelegateTypesDifferingOnlyInAParameterNameAreDifferentTypes) {
    DelegateType* named = store.Signature({{"a", integer}}, real);
    // An equal signature built anew is the same type. The three checks after it change one part
    // each: the parameter's name, its type and the return type.
    EXPECT_TRUE(IsSame(named, store.Signature({{"a", integer}}, real)));
    EXPECT_FALSE(IsSame(named, store.Signature({{"b", integer}}, real)));
    EXPECT_FALSE(IsSame(named, store.Signature({{"a", real}}, real)));
    EXPECT_FALSE(IsSame(named, store.Signature({{"a", integer}}, integer)));
}

TEST_F(TypeIdentityTest, IsAWalksTheBaseChainComparingObjectsAndNames) {
    BoundType* animal = store.Class("Animal");
    BoundType* dog = store.Class("Dog", animal);
    BoundType* puppy = store.Class("Puppy", dog);
    // Not linked to puppy's chain, which runs Puppy, Dog, Animal through the first Animal object.
    // It can match only by name.
    BoundType* otherAnimal = store.Class("Animal");
    BoundType* cat = store.Class("Cat", animal);

    EXPECT_TRUE(IsA(puppy, puppy));
    EXPECT_TRUE(IsA(puppy, animal));
    EXPECT_TRUE(IsA(puppy, otherAnimal)) << "an ancestor of the same name counts";
    EXPECT_FALSE(IsA(animal, dog));
    // Both descend from animal, but a shared base isn't enough: cat itself isn't on puppy's chain.
    EXPECT_FALSE(IsA(puppy, cat));
    // Null on either side gives false and must not be dereferenced.
    EXPECT_FALSE(IsA(nullptr, animal));
    EXPECT_FALSE(IsA(puppy, nullptr));
}

TEST_F(TypeIdentityTest, IsDerivedOrSameAcceptsBasesRefsOfBasesAndOnlyTheSameOtherType) {
    BoundType* base = store.Value("Base", 4);
    BoundType* derived = store.Value("Derived", 4, base);
    IndirectionType* refBase = store.Ref(base);
    IndirectionType* refDerived = store.Ref(derived);
    AnyType* any = store.NewAny();
    DelegateType* signature = store.Signature({}, integer);

    EXPECT_TRUE(Type::IsDerivedOrSame(derived, base));
    EXPECT_FALSE(Type::IsDerivedOrSame(base, derived));
    // A ref follows the relation of the types it refers to, in the same direction: Derived to Base
    // holds, Base to Derived doesn't.
    EXPECT_TRUE(Type::IsDerivedOrSame(refDerived, refBase));
    EXPECT_FALSE(Type::IsDerivedOrSame(refBase, refDerived));
    // A type and a ref never mix, even when the ref is to that very type.
    EXPECT_FALSE(Type::IsDerivedOrSame(derived, refDerived));
    EXPECT_FALSE(Type::IsDerivedOrSame(refDerived, derived));
    // Any and delegate types have no bases, so they're accepted when they are the same type, here
    // as separately made objects.
    EXPECT_TRUE(Type::IsDerivedOrSame(any, store.NewAny()));
    EXPECT_TRUE(Type::IsDerivedOrSame(signature, store.Signature({}, integer)));
    EXPECT_FALSE(Type::IsDerivedOrSame(signature, any));
}

TEST_F(TypeIdentityTest, KindTestsByKindAndNull) {
    BoundType* classType = store.Class("Thing");
    BoundType* enumType = store.Value("Color", 4);
    // The store makes plain value types, so the special kind is set afterwards. Enums and flags
    // remain value types, which is why their rows below have two true columns.
    enumType->SpecialType = BoundType::Enum;
    BoundType* flagsType = store.Value("Options", 4);
    flagsType->SpecialType = BoundType::Flags;
    IndirectionType* ref = store.Ref(integer);

    struct Case {
        const char* what;
        Type* type;
        bool any, delegate, enumOrFlags, handle, value;
        // The type of the object behind a handle: a class gives itself, a ref the type it refers
        // to, and the other kinds and null give nullptr.
        BoundType* handleType;
    };
    const Case cases[] = {
        {"value type", integer, false, false, false, false, true, nullptr},
        {"enum", enumType, false, false, true, false, true, nullptr},
        {"flags", flagsType, false, false, true, false, true, nullptr},
        {"class", classType, false, false, false, true, false, classType},
        {"ref", ref, false, false, false, true, false, integer},
        {"any", store.NewAny(), true, false, false, false, false, nullptr},
        {"delegate", store.Signature({}, integer), false, true, false, false, false, nullptr},
        {"null", nullptr, false, false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        // Names the row in the failure message of each check below, which would otherwise show
        // only the expression.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Type::IsAnyType(c.type), c.any);
        EXPECT_EQ(Type::IsDelegateType(c.type), c.delegate);
        EXPECT_EQ(Type::IsEnumOrFlags(c.type), c.enumOrFlags);
        EXPECT_EQ(Type::IsHandleType(c.type), c.handle);
        EXPECT_EQ(Type::IsValueType(c.type), c.value);
        EXPECT_EQ(Type::GetHandleType(c.type), c.handleType);
    }
}

}  // namespace
}  // namespace Mivra
