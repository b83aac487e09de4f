/*
 * Exercises the members that look for elements or take them out: FindFirstIndex, RemoveFirst,
 * RemoveAll and RemoveSwap. The searching members need an equality that depends on the element
 * type, so one test tabulates that equality through FindFirstIndex, and the removal tests build on
 * it with integers and Things. Removal is checked for the resulting order, for the references
 * released and for the objects destroyed. The last test hooks the destructor of Thing to use the
 * array in the middle of a removal, which fixes the order of work: first the array is put in
 * order, then elements are ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ArrayFixture.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/AnyType.hpp"

namespace Mivra {
namespace {

using Vorn::String;

class ArraySearchTest : public ArrayTest {
protected:
    // The index FindFirstIndex gives for the probe in an array of the elements.
    template <typename T>
    int32_t Find(Type* element, std::initializer_list<T> elements, const T& probe) {
        // A fresh array per call keeps the table's cases independent of each other, and the
        // expected index is simply the place in the listed elements.
        Handle array = New(ArrayOf(element));
        for (const T& value : elements) Method(array, "Add", value);
        return Method<int32_t>(array, "FindFirstIndex", probe);
    }
};

TEST_F(ArraySearchTest, FindFirstIndexFindsTheFirstEqualElement) {
    EXPECT_EQ(Method<int32_t>(Integers({}), "FindFirstIndex", 4), -1);
    EXPECT_EQ(Method<int32_t>(Integers({4, 7, 4}), "FindFirstIndex", 4), 0);
    EXPECT_EQ(Method<int32_t>(Integers({4, 7, 4}), "FindFirstIndex", 7), 1);
    EXPECT_EQ(Method<int32_t>(Integers({4, 7, 4}), "FindFirstIndex", 5), -1);
}

// Equality never runs script code: bytes for the plain storages, numbers for Real and
// DoubleReal, a tolerance near zero for the Real vectors, handle identity (or equal text for
// Strings) for references, and the type's own value equality inside an Any.
TEST_F(ArraySearchTest, EqualityFollowsTheElementKind) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // This is the tolerance itself; the cases probe at half of it, exactly at it, where values
    // still count as equal, and at twice it.
    const float epsilon = 0.00000001f;
    ArrayLibrary& lib = *library;
    Handle thing = NewThing(1);
    Delegate identity = DelegateOf(lib.identity);
    Type* any = Core::GetAnyType();
    struct Case {
        const char* what;
        int32_t found;
        int32_t expected;
    };
    // The value 1 + 2^-23 is the next float after 1. The step of about 0.00000012 is already
    // larger than the tolerance, so from magnitude 1 on two different floats cannot fall within
    // it. In the Any case the Real 1 at index 0 is passed over for the Integer 1 at index 1, since
    // the stored type has to match as well as the value.
    const Case cases[] = {
        {"a NaN equals nothing", Find<float>(core().RealType, {nan, 1.0f}, nan), -1},
        {"-0 equals 0", Find<float>(core().RealType, {1.0f, 0.0f}, -0.0f), 1},
        {"a double NaN equals nothing", Find<double>(core().DoubleRealType, {std::nan("")}, std::nan("")), -1},
        {"Real2 within the tolerance", Find<Real2>(core().Real2Type, {Real2{0, 0}}, Real2{epsilon / 2, 0}), 0},
        {"Real2 at the tolerance", Find<Real2>(core().Real2Type, {Real2{0, 0}}, Real2{epsilon, 0}), 0},
        {"Real2 past the tolerance", Find<Real2>(core().Real2Type, {Real2{0, 0}}, Real2{2 * epsilon, 0}), -1},
        {"Real2 exact from magnitude 1 on",
         Find<Real2>(core().Real2Type, {Real2{1, 1}}, Real2{1 + std::ldexp(1.0f, -23), 1}), -1},
        {"Real2 with a NaN", Find<Real2>(core().Real2Type, {Real2{nan, 0}}, Real2{nan, 0}), -1},
        {"Boolean2 by bytes", Find<Boolean2>(core().Boolean2Type, {Boolean2{1, 0}, Boolean2{0, 1}}, Boolean2{0, 1}), 1},
        {"a String by its text", Find<String>(core().StringType, {String("left"), String("right")}, String("right")), 1},
        {"the same object", Find<Handle>(lib.thing, {NewThing(1), thing}, thing), 1},
        {"not an object with equal fields", Find<Handle>(lib.thing, {NewThing(1)}, thing), -1},
        {"a null handle equals a null handle", Find<Handle>(lib.thing, {thing, Handle()}, Handle()), 1},
        {"the same function", Find<Delegate>(lib.transform, {Delegate(), identity}, identity), 1},
        {"a struct by its bytes", Find<Point>(lib.point, {Point{1, 2}, Point{2, 1}}, Point{2, 1}), 1},
        {"a struct that differs", Find<Point>(lib.point, {Point{1, 2}}, Point{1, 3}), -1},
        {"an any of the same type and value",
         Find<Any>(any, {AnyOf(1.0f, core().RealType), AnyOf(int32_t{1}, core().IntegerType)},
                   AnyOf(int32_t{1}, core().IntegerType)),
         1},
        {"two empty anys", Find<Any>(any, {Any()}, Any()), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST_F(ArraySearchTest, RemoveFirstRemovesOnlyTheFirstEqualElement) {
    Handle array = Integers({1, 2, 1});
    // The range serves as a probe for the modification counter: if the failed RemoveFirst had
    // advanced it, Current would raise instead of giving 1.
    Handle range = Get<Handle>(array, "All");
    EXPECT_FALSE(Method<bool>(array, "RemoveFirst", 5));
    EXPECT_EQ(Get<int32_t>(range, "Current"), 1) << "nothing removed, nothing changed";
    EXPECT_TRUE(Method<bool>(array, "RemoveFirst", 1));
    EXPECT_EQ(Text(array), "[2, 1]");
}

TEST_F(ArraySearchTest, RemoveAllKeepsTheOtherElementsInOrder) {
    Handle array = Integers({1, 2, 1, 3, 1});
    EXPECT_EQ(Method<int32_t>(array, "RemoveAll", 1), 3);
    EXPECT_EQ(Text(array), "[2, 3]");
    // The capacity of 6 that five elements needed remains after three are removed.
    EXPECT_EQ(Capacity(array), 6);
    EXPECT_EQ(Method<int32_t>(array, "RemoveAll", 7), 0);
    EXPECT_EQ(Text(array), "[2, 3]");

    Handle doomed = NewThing(0);
    Handle things = New(ArrayOf(library->thing));
    // Both zeros are the same object, so it sits at indexes 1 and 3 with Things to keep around it.
    // Closing the gaps must move those without releasing them.
    for (int32_t number : {1, 0, 2, 0, 3}) Method(things, "Add", number == 0 ? doomed : NewThing(number));
    ASSERT_EQ(ReferenceCount(doomed), 3);
    EXPECT_EQ(Method<int32_t>(things, "RemoveAll", doomed), 2);
    EXPECT_EQ(Text(things), "[Thing 1, Thing 2, Thing 3]");
    EXPECT_EQ(ReferenceCount(doomed), 1);
    // The array gave up its two references above, so this was the last one. Only 0 in the list
    // proves that none of the moved Things was destroyed on the way.
    doomed = Handle();
    EXPECT_EQ(ArrayTestHooks::DestroyedThings, (std::vector<int32_t>{0}));
}

TEST_F(ArraySearchTest, RemoveSwapMovesTheLastElementIntoThePlace) {
    Handle array = Integers({1, 2, 3});
    Method(array, "RemoveSwap", 0);
    EXPECT_EQ(Text(array), "[3, 2]");
    // Index 1 is now the last element, so there is nothing to move into its place and the array
    // just gets shorter.
    Method(array, "RemoveSwap", 1);
    EXPECT_EQ(Text(array), "[3]");

    Handle points = New(ArrayOf(library->point));
    for (int32_t x : {1, 2, 3}) Method(points, "Add", Point{x, 0});
    Method(points, "RemoveSwap", 0);
    Method(points, "RemoveSwap", 1);
    EXPECT_EQ(Text(points), "[Point(3, 0)]");

    Handle things = New(ArrayOf(library->thing));
    for (int32_t number : {1, 2, 3}) Method(things, "Add", NewThing(number));
    Method(things, "RemoveSwap", 0);
    EXPECT_EQ(Text(things), "[Thing 3, Thing 2]");
    // Thing 3 changed its place without being ended; only the removed Thing 1 was.
    EXPECT_EQ(ArrayTestHooks::DestroyedThings, (std::vector<int32_t>{1}));
}

// Ending an element can destroy its object and run the object's destructor, which may use the
// very array. The array is in order by then, and the member touches it no more: the destructor
// sees the array without the element, may change it, and may even delete it.
TEST_F(ArraySearchTest, ADestructorRunByARemovalSeesTheArrayInOrderAndMayChangeIt) {
    BoundType* things = ArrayOf(library->thing);
    struct Case {
        const char* member;
        std::function<void(const Handle&)> remove;
        const char* seen;
        const char* after;
    };
    // Clear and Resize end several elements, and each of those destructors adds a Thing 7: three
    // after Clear, two after Resize to 1. Additions made on the way are kept, not swept away with
    // the rest. For Pop and RemoveFirst a temporary handle, the result or the probe, holds the
    // object until the statement ends, so the destructor runs after the member has returned.
    const Case cases[] = {
        {"RemoveAt", [&](const Handle& a) { Method(a, "RemoveAt", 0); }, "[Thing 1, Thing 2]", "[Thing 1, Thing 2, Thing 7]"},
        {"Set", [&](const Handle& a) { Method(a, "Set", 0, NewThing(5)); }, "[Thing 5, Thing 1, Thing 2]",
         "[Thing 5, Thing 1, Thing 2, Thing 7]"},
        {"Pop", [&](const Handle& a) { Method<Handle>(a, "Pop"); }, "[Thing 0, Thing 1]", "[Thing 0, Thing 1, Thing 7]"},
        {"RemoveSwap", [&](const Handle& a) { Method(a, "RemoveSwap", 0); }, "[Thing 2, Thing 1]",
         "[Thing 2, Thing 1, Thing 7]"},
        {"RemoveFirst", [&](const Handle& a) { Method<bool>(a, "RemoveFirst", Method<Handle>(a, "Get", 0)); },
         "[Thing 1, Thing 2]", "[Thing 1, Thing 2, Thing 7]"},
        {"Clear", [&](const Handle& a) { Method(a, "Clear"); }, "[]", "[Thing 7, Thing 7, Thing 7]"},
        {"Resize", [&](const Handle& a) { Method(a, "Resize", 1); }, "[Thing 0]", "[Thing 0, Thing 7, Thing 7]"},
    };
    for (const Case& c : cases) {
        Handle array = New(things);
        for (int32_t number : {0, 1, 2}) Method(array, "Add", NewThing(number));
        std::vector<std::string> seen;
        ArrayTestHooks::OnThingDestroyed = [&](int32_t number) {
            // Things 5 and 7 are the ones put in during the test; skipping them limits the hook to
            // the three original elements and keeps an added Thing from adding another.
            if (number == 7 || number == 5) return;
            seen.push_back(Text(array));
            Method(array, "Add", NewThing(7));
        };
        c.remove(array);
        // The hook must go before the array does, or ending the remaining elements would call it
        // with an array that is being destroyed.
        ArrayTestHooks::OnThingDestroyed = nullptr;
        EXPECT_EQ(Text(array), c.after) << c.member;
        ASSERT_FALSE(seen.empty()) << c.member;
        // Only the first snapshot is compared, because later destructors already see the Thing 7
        // added by the earlier ones.
        EXPECT_EQ(seen[0], c.seen) << c.member;
    }

    // A destructor that deletes the array while the array is being cleared.
    Handle array = New(things);
    for (int32_t number : {0, 1, 2}) Method(array, "Add", NewThing(number));
    // The cases above have filled this list, so it is emptied to record the next Clear alone.
    ArrayTestHooks::DestroyedThings.clear();
    ArrayTestHooks::OnThingDestroyed = [&](int32_t number) {
        if (number == 0) {
            // Thing 0 is ended first, while 1 and 2 are still to come. The list below shows that
            // deleting the array at this point neither skips them nor ends them twice.
            EXPECT_TRUE(Handle(array).Delete());
        }
    };
    Method(array, "Clear");
    ArrayTestHooks::OnThingDestroyed = nullptr;
    EXPECT_TRUE(array.IsNull());
    EXPECT_EQ(ArrayTestHooks::DestroyedThings, (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace Mivra
