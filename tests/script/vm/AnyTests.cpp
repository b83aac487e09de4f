/*
 * Checks how an Any stores, copies, replaces, compares and describes the value it holds. Small
 * values lie in its inline Storage and larger ones in a separate block, so the fixture has one
 * counted type of exactly the inline capacity and one a byte larger. Their live counters, together
 * with the reference count of a heap object, show whether each construction is matched by one
 * destruction when values are replaced, assigned to themselves or go out of scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../LiveObjectCheck.hpp"
#include "../types/TypeStore.hpp"
#include "CountedValueType.hpp"
#include "HeapObjects.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {
namespace {

std::string Text(const Vorn::String& text) { return std::string(text.Data(), text.Size()); }

class AnyTest : public testing::Test {
protected:
    // The heap and the counted types come before live, which refers to them, so they are destroyed
    // after it.
    HeapManager heap{nullptr};
    CountedValueType fits{"Fits", static_cast<int32_t>(AnyInlineCapacity)};
    CountedValueType tooBig{"TooBig", static_cast<int32_t>(AnyInlineCapacity + 1)};
    LiveObjectCheck live{heap};
    TypeStore store;
    BoundType* integer = store.Value("Integer", 4);
    BoundType* thing = store.Class("Thing");

    AnyTest() {
        // The lambda captures this and reads the counter when it is called, so it sees the count
        // of that moment and not the one at construction.
        live.Watch("values of Fits", [this] { return fits.live; });
        live.Watch("values of TooBig", [this] { return tooBig.live; });
    }
};

TEST_F(AnyTest, ValuesUpToTheInlineCapacityLieInsideLargerOnesInABlock) {
    Handle object = NewObject(heap, thing);
    Delegate delegate;
    delegate.This = object;
    Any nested;
    unsigned char bytes[AnyInlineCapacity + 1];
    // Starts at 1 so that the bytes aren't all zero: a value that was merely cleared would fail
    // the comparison with its source.
    for (uint32_t i = 0; i < sizeof(bytes); ++i) bytes[i] = static_cast<unsigned char>(i + 1);

    struct Case {
        const char* what;
        Type* type;
        const void* value;
        bool inside;
    };
    const Case cases[] = {
        {"Integer", integer, bytes, true},
        {"exactly the capacity", &fits, bytes, true},
        {"one byte more", &tooBig, bytes, false},
        {"a handle", thing, &object, true},
        {"a delegate", store.Signature({}, nullptr), &delegate, true},
        {"a ref", store.Ref(integer), &object, true},
        {"an any", store.NewAny(), &nested, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Any held(c.value, c.type);
        Any copy(held);
        EXPECT_EQ(held.GetStoredType(), c.type);
        // GetData returns the address of Storage just when the value lies inside.
        EXPECT_EQ(held.GetData() == held.Storage, c.inside);
        EXPECT_EQ(copy.GetData() == copy.Storage, c.inside);
        // A copy has memory of its own, in a block as well as inside; a shared block would be
        // destroyed twice.
        EXPECT_NE(copy.GetData(), held.GetData());
        EXPECT_TRUE(c.type->ValuesEqual(held.GetData(), c.value));
        EXPECT_TRUE(copy == held);
    }
}

TEST_F(AnyTest, EveryValueIsDestroyedOnceWhateverReplacesIt) {
    unsigned char bytes[AnyInlineCapacity + 1] = {};
    {
        Any a(bytes, &tooBig);
        Any b(a);
        Any c;
        c = a;
        // One value each in a, b and c, made by three copies.
        EXPECT_EQ(tooBig.live, 3);
        c = c;
        // The source is the any's own value. Destroying the old value before reading the new one
        // would copy from dead memory, so this case has to leave everything as it is, and copies
        // stays at 3.
        c.Assign(c.GetData(), &tooBig);
        EXPECT_EQ(tooBig.live, 3) << "assigning a value to itself copies nothing";
        EXPECT_EQ(tooBig.copies, 3);

        // Both replacements destroy a TooBig value, which leaves the one in a. They create two
        // Fits values, one by copy and one by default construction.
        c.Assign(bytes, &fits);
        b.DefaultConstruct(&fits);
        EXPECT_EQ(tooBig.live, 1);
        EXPECT_EQ(fits.live, 2);
        a = Any();
        EXPECT_EQ(a.GetStoredType(), nullptr);
        // Becoming empty also resets the storage, so nothing of the old value remains in it.
        EXPECT_EQ(std::memcmp(a.Storage, Any().Storage, sizeof(a.Storage)), 0);
    }
    EXPECT_EQ(fits.live, 0);
    EXPECT_EQ(tooBig.live, 0);
}

TEST_F(AnyTest, AHeldHandleCountsAsAReference) {
    Handle object = NewObject(heap, thing);
    {
        Any held(&object, thing);
        Any copy(held);
        // One reference each for object, held and copy. The two self-assignments that follow must
        // neither drop nor add one.
        EXPECT_EQ(ReferenceCount(object), 3);
        copy = copy;
        held.Assign(held.GetData(), thing);
        EXPECT_EQ(ReferenceCount(object), 3);
        copy.DefaultConstruct(thing);
        EXPECT_EQ(ReferenceCount(object), 2);
        // A default constructed value of a class is a null handle, so the reference that copy held
        // has been released.
        EXPECT_TRUE(static_cast<Handle*>(copy.GetData())->IsNull());
    }
    EXPECT_EQ(ReferenceCount(object), 1);
}

TEST_F(AnyTest, EqualityNeedsTheSameTypeObjectAndEqualValues) {
    int32_t one = 1, two = 2;
    // IsSame would accept this as the same type by its name, but an Any compares type objects, so
    // equal values of the two are unequal.
    BoundType* otherInteger = store.Value("Integer", 4);
    struct Case {
        const char* what;
        Any a, b;
        bool equal;
    };
    const Case cases[] = {
        {"two empty", Any(), Any(), true},
        {"empty and a value", Any(), Any(&one, integer), false},
        {"equal Integers", Any(&one, integer), Any(&one, integer), true},
        {"different Integers", Any(&one, integer), Any(&two, integer), false},
        {"two type objects of one name", Any(&one, integer), Any(&one, otherInteger), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        // Checked separately so that the two operators can't drift apart.
        EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
    }
    Any empty;
    Any copyOfEmpty(empty);
    EXPECT_EQ(copyOfEmpty.GetStoredType(), nullptr);
}

TEST_F(AnyTest, TextIsTheHeldValuesOrEmpty) {
    int32_t seven = 7;
    integer->ToStringHook = [](BoundType*, const void* value) {
        return Vorn::String::Format("%d", *static_cast<const int32_t*>(value));
    };
    Handle null;
    EXPECT_EQ(Text(Any().ToString()), "<empty>");
    EXPECT_EQ(Text(Any(&seven, integer).ToString()), "7");
    // The text comes from the held type, so a null handle isn't reported as empty: the any does
    // hold a value.
    EXPECT_EQ(Text(Any(&null, thing).ToString()), "(null) Thing");
}

}  // namespace
}  // namespace Mivra
