/*
 * Checks what an array's indexed members do at and beyond their limits, and what they do to the
 * references the array holds. Each test builds arrays through the fixture, calls a member by name
 * with Method or a property with Get, and then compares the array's text, capacity or reference
 * counts. Error() holds the outcome of the latest such call alone, so it has to be read before the
 * next one; Text makes no such call and leaves it as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ArrayFixture.hpp"

namespace Mivra {
namespace {

constexpr const char* IndexOutOfBounds = "Array index was out of bounds";
constexpr const char* RangeOutOfBounds = "Array range was out of bounds";

class ArrayAccessTest : public ArrayTest {};

// Every refused call raises its text and changes nothing, not even the modification counter.
TEST_F(ArrayAccessTest, CallsOutsideTheArrayRaiseAndChangeNothing) {
    // The call is a label for failure output; run performs it on an array made afresh for the
    // case.
    struct Case {
        const char* call;
        std::function<void(const Handle&)> run;
        const char* message;
    };
    // The array has three elements, so 3 is the first index past the end, yet Insert accepts it
    // and is refused only from 4. Range takes a start and a length: (1, 3) would end at 4. In (1,
    // INT_MAX) the sum does not fit an int32_t, so a check that simply added the two could not be
    // relied on to refuse it.
    const Case cases[] = {
        {"Get(-1)", [&](const Handle& a) { Method<int32_t>(a, "Get", -1); }, IndexOutOfBounds},
        {"Get(count)", [&](const Handle& a) { Method<int32_t>(a, "Get", 3); }, IndexOutOfBounds},
        {"Set(count, x)", [&](const Handle& a) { Method(a, "Set", 3, 9); }, IndexOutOfBounds},
        {"Set(INT_MIN, x)", [&](const Handle& a) { Method(a, "Set", INT_MIN, 9); }, IndexOutOfBounds},
        {"Insert(-1, x)", [&](const Handle& a) { Method(a, "Insert", -1, 9); }, IndexOutOfBounds},
        {"Insert(count + 1, x)", [&](const Handle& a) { Method(a, "Insert", 4, 9); }, IndexOutOfBounds},
        {"RemoveAt(-1)", [&](const Handle& a) { Method(a, "RemoveAt", -1); }, IndexOutOfBounds},
        {"RemoveAt(count)", [&](const Handle& a) { Method(a, "RemoveAt", 3); }, IndexOutOfBounds},
        {"RemoveSwap(-1)", [&](const Handle& a) { Method(a, "RemoveSwap", -1); }, IndexOutOfBounds},
        {"RemoveSwap(count)", [&](const Handle& a) { Method(a, "RemoveSwap", 3); }, IndexOutOfBounds},
        {"Range(-1, 1)", [&](const Handle& a) { Method<Handle>(a, "Range", -1, 1); }, RangeOutOfBounds},
        {"Range(count, 0)", [&](const Handle& a) { Method<Handle>(a, "Range", 3, 0); }, RangeOutOfBounds},
        {"Range(0, -1)", [&](const Handle& a) { Method<Handle>(a, "Range", 0, -1); }, RangeOutOfBounds},
        {"Range(1, count)", [&](const Handle& a) { Method<Handle>(a, "Range", 1, 3); }, RangeOutOfBounds},
        {"Range(1, INT_MAX)", [&](const Handle& a) { Method<Handle>(a, "Range", 1, INT_MAX); }, RangeOutOfBounds},
    };
    for (const Case& c : cases) {
        Handle array = Integers({1, 2, 3});
        // Made before the refused call, so that reading it afterwards would reveal a changed
        // modification counter.
        Handle range = Get<Handle>(array, "All");
        c.run(array);
        // Read first, because the Get of Current below overwrites the error.
        EXPECT_EQ(Error(), c.message) << c.call;
        EXPECT_EQ(Text(array), "[1, 2, 3]") << c.call;
        EXPECT_EQ(Get<int32_t>(range, "Current"), 1) << c.call;
    }

    // With a count of 0 even index 0 is outside, and Range needs a start below the count although
    // its length is 0.
    Handle empty = Integers({});
    Method<int32_t>(empty, "Get", 0);
    EXPECT_EQ(Error(), IndexOutOfBounds);
    Method<int32_t>(empty, "Pop");
    EXPECT_EQ(Error(), "Cannot pop from an empty array");
    Method<Handle>(empty, "Range", 0, 0);
    EXPECT_EQ(Error(), RangeOutOfBounds) << "Range makes no range of an empty array";
}

TEST_F(ArrayAccessTest, GetAndSetWorkInPlaceAndSetReplacesTheReference) {
    Handle array = Integers({1, 2, 3});
    EXPECT_EQ(Method<int32_t>(array, "Get", 2), 3);
    Method(array, "Set", 1, 7);
    EXPECT_EQ(Text(array), "[1, 7, 3]");

    Handle first = NewThing(1), second = NewThing(2);
    // One element, filled with the default value first, so that object is held by the array and by
    // the local handle.
    Handle things = Construct(ArrayOf(library->thing), 1, first);
    Method(things, "Set", 0, second);
    // Only the local handle is left, as Set released the array's reference; second now has two
    // holders.
    EXPECT_EQ(ReferenceCount(first), 1);
    EXPECT_EQ(ReferenceCount(second), 2);
    Method(things, "Set", 0, second);
    EXPECT_EQ(ReferenceCount(second), 2) << "setting the same object keeps one reference";
}

TEST_F(ArrayAccessTest, InsertOpensAGapGrowingByTheGrowthRule) {
    // Made by size, so the three elements exist at once and Set may write them.
    Handle array = Construct(ArrayOf(core().IntegerType), 3);
    for (int32_t i = 0; i < 3; ++i) Method(array, "Set", i, i + 1);
    Method(array, "Insert", 1, 9);
    EXPECT_EQ(Text(array), "[1, 9, 2, 3]");
    EXPECT_EQ(Capacity(array), 4);
    // The count is 4 by now, so the index that was refused for three elements is valid here.
    Method(array, "Insert", 4, 8);
    EXPECT_EQ(Text(array), "[1, 9, 2, 3, 8]") << "inserting at the count appends";
    Method(array, "Insert", 0, 0);
    EXPECT_EQ(Text(array), "[0, 1, 9, 2, 3, 8]");

    Handle empty = Integers({});
    Method(empty, "Insert", 0, 5);
    EXPECT_EQ(Text(empty), "[5]");

    Handle things = New(ArrayOf(library->thing));
    for (int32_t number : {1, 2, 3}) Method(things, "Insert", 0, NewThing(number));
    EXPECT_EQ(Text(things), "[Thing 3, Thing 2, Thing 1]");
    // The array holds the only lasting reference to each Thing, since NewThing's handle is a
    // temporary. A reference lost while elements shift would destroy the Thing and log its number.
    EXPECT_TRUE(ArrayTestHooks::DestroyedThings.empty()) << "moved elements keep their references";
}

TEST_F(ArrayAccessTest, RemoveAtAndPopTakeElementsOutKeepingTheCapacity) {
    Handle array = Integers({1, 2, 3, 4});
    Method(array, "RemoveAt", 0);
    EXPECT_EQ(Text(array), "[2, 3, 4]");
    EXPECT_EQ(Method<int32_t>(array, "Pop"), 4);
    EXPECT_EQ(Text(array), "[2, 3]");
    // Two elements are left, but the room for four stays.
    EXPECT_EQ(Capacity(array), 4);

    Handle things = New(ArrayOf(library->thing));
    Method(things, "Add", NewThing(1));
    Method(things, "Add", NewThing(2));
    Method(things, "RemoveAt", 0);
    // The array held the last reference to Thing 1, so RemoveAt destroys it within the call.
    EXPECT_EQ(ArrayTestHooks::DestroyedThings, (std::vector<int32_t>{1}));
    Handle popped = Method<Handle>(things, "Pop");
    EXPECT_EQ(Text(popped), "Thing 2") << "the popped object lives on in the result";
    // The array has given up its reference, which leaves the result as the only holder.
    EXPECT_EQ(ReferenceCount(popped), 1);
}

TEST_F(ArrayAccessTest, LastIndexIsOneBelowTheCount) {
    EXPECT_EQ(Get<int32_t>(Integers({}), "LastIndex"), -1);
    EXPECT_EQ(Get<int32_t>(Integers({4, 5}), "LastIndex"), 1);
}

TEST_F(ArrayAccessTest, RangeCoversAnyStretchInsideTheArray) {
    Handle array = Integers({1, 2});
    Handle whole = Method<Handle>(array, "Range", 0, 2);
    EXPECT_EQ(Get<int32_t>(whole, "Current"), 1);
    // A length of 0 is accepted because the start, 1, is still below the count of 2.
    Handle none = Method<Handle>(array, "Range", 1, 0);
    EXPECT_TRUE(Get<bool>(none, "IsEmpty"));
}

}  // namespace
}  // namespace Mivra
