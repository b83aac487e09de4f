/*
 * Exercises the range objects that a script array hands out through All and Range: how they
 * advance, what they report at their end, and when they refuse to read. A range has a position and
 * an end of its own, and it reads elements from the array at the moment Current is asked for. Most
 * refusals compare the array's modification counter with the one the range was made under, so the
 * tests make a range first, change the array, and then read. The last tests cover ownership, of
 * the elements read and of the array behind the range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ArrayFixture.hpp"

namespace Mivra {
namespace {

constexpr const char* Modified = "The collection was modified and therefore the range cannot be used";
constexpr const char* CurrentAtEnd = "The range reached the end and an attempt was made to get the current value";
constexpr const char* MoveNextAtEnd = "The range reached the end, but then an attempt was made to make it iterate forward more";

class ArrayRangeTest : public ArrayTest {
protected:
    // The range's elements from its position on, as Current gives them, then its end.
    std::vector<int32_t> Walk(const Handle& range) {
        std::vector<int32_t> values;
        // The loop leaves the range at its end, so a second walk yields nothing until Reset is
        // called.
        while (Get<bool>(range, "IsNotEmpty")) {
            values.push_back(Get<int32_t>(range, "Current"));
            Method(range, "MoveNext");
        }
        return values;
    }
};

TEST_F(ArrayRangeTest, ARangeYieldsEachElementThenRefusesToReadOrMovePastItsEnd) {
    Handle array = Integers({1, 2, 3});
    Handle range = Get<Handle>(array, "All");
    EXPECT_TRUE(Get<bool>(range, "IsNotEmpty"));
    EXPECT_FALSE(Get<bool>(range, "IsEmpty"));
    EXPECT_EQ(Get<int32_t>(range, "Current"), 1);
    EXPECT_EQ(Get<int32_t>(range, "Current"), 1) << "reading does not move the range";
    Method(range, "MoveNext");
    EXPECT_EQ(Get<int32_t>(range, "Current"), 2);
    // The range stands at position 1, so two moves bring it to 3, one past the last element. That
    // position is legal to stand on; only reading there or moving on raises.
    Method(range, "MoveNext");
    Method(range, "MoveNext");
    EXPECT_TRUE(Get<bool>(range, "IsEmpty"));
    Get<int32_t>(range, "Current");
    EXPECT_EQ(Error(), CurrentAtEnd);
    Method(range, "MoveNext");
    EXPECT_EQ(Error(), MoveNextAtEnd);

    Method(range, "Reset");
    EXPECT_EQ(Walk(range), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Text(range), "ArrayRange[Integer]") << "a range has no text of its own";
}

TEST_F(ArrayRangeTest, RangeReadsItsStretchByArrayIndexAndResetsToItsStart) {
    Handle array = Integers({10, 20, 30, 40});
    Handle range = Method<Handle>(array, "Range", 1, 2);
    EXPECT_EQ(Walk(range), (std::vector<int32_t>{20, 30}));
    // Reset goes back to index 1, where the range began, not to the array's first element 10.
    Method(range, "Reset");
    EXPECT_EQ(Get<int32_t>(range, "Current"), 20);
}

// A range of an empty array and a range without an array (as its constructor leaves it) are at
// their end; a range whose array was deleted refuses to read. None reads through a dead handle.
TEST_F(ArrayRangeTest, RangesWithNothingToReadRefuseToRead) {
    Handle empty = Integers({});
    Handle deleted = Integers({1});
    struct Case {
        const char* what;
        Handle range;
        bool atEnd;
        const char* currentError;
    };
    // The ranges have to be made before the delete below. The constructed range's type is not
    // named by the test but taken from the return type of the All getter, and New makes one that
    // was not obtained from an array.
    const Case cases[] = {
        {"an empty array's", Get<Handle>(empty, "All"), true, CurrentAtEnd},
        {"a constructed one", New(static_cast<BoundType*>(Getter(empty, "All")->FunctionType->Return)), true,
         CurrentAtEnd},
        {"a deleted array's", Get<Handle>(deleted, "All"), false, Modified},
    };
    // Deleting through a copy of the handle ends the array for every handle to it. The range made
    // earlier still reports itself as not empty, because its end stays at 1, but Current refuses
    // even after Reset.
    ASSERT_TRUE(Handle(deleted).Delete());
    for (const Case& c : cases) {
        EXPECT_EQ(Get<bool>(c.range, "IsEmpty"), c.atEnd) << c.what;
        EXPECT_EQ(Get<bool>(c.range, "IsNotEmpty"), !c.atEnd) << c.what;
        Method(c.range, "Reset");
        Get<int32_t>(c.range, "Current");
        EXPECT_EQ(Error(), c.currentError) << c.what;
        if (c.atEnd) {
            Method(c.range, "MoveNext");
            EXPECT_EQ(Error(), MoveNextAtEnd) << c.what;
        }
    }
}

// Which members make a range made before them unusable: those that advance the array's
// modification counter, on every successful call, even when nothing really changed.
TEST_F(ArrayRangeTest, MembersThatAdvanceTheCounterMakeEarlierRangesStale) {
    BoundType* integers = ArrayOf(core().IntegerType);
    // Of the Sort overloads with one parameter, index 0 is the one taking a Boolean comparer. The
    // function belongs to the array type, so one lookup on a temporary array serves the arrays
    // made in the loop.
    Function* sortBoolean = Member(Integers({}), "Sort", 1, 0);
    struct Case {
        const char* member;
        std::function<void(const Handle&)> call;
        bool stale;
    };
    // The calls are chosen so that, apart from Clear, index 1 still holds 2 afterwards: removals
    // take the 3 at the end, and Insert at index 3 appends. A refusal therefore comes from the
    // counter and not from a lost element. Resize to 5 and Reserve of 50 outgrow the buffer, so
    // reading 2 after them also shows that the range follows the array to its new buffer.
    const Case cases[] = {
        {"Add", [&](const Handle& a) { Method(a, "Add", 4); }, true},
        {"Push", [&](const Handle& a) { Method(a, "Push", 4); }, true},
        {"Clear", [&](const Handle& a) { Method(a, "Clear"); }, true},
        {"Set of an equal value", [&](const Handle& a) { Method(a, "Set", 0, 1); }, true},
        {"Insert", [&](const Handle& a) { Method(a, "Insert", 3, 4); }, true},
        {"RemoveAt", [&](const Handle& a) { Method(a, "RemoveAt", 2); }, true},
        {"Pop", [&](const Handle& a) { Method<int32_t>(a, "Pop"); }, true},
        {"RemoveSwap", [&](const Handle& a) { Method(a, "RemoveSwap", 2); }, true},
        {"RemoveFirst that removes", [&](const Handle& a) { Method<bool>(a, "RemoveFirst", 3); }, true},
        {"RemoveFirst that finds nothing", [&](const Handle& a) { Method<bool>(a, "RemoveFirst", 9); }, false},
        {"RemoveAll", [&](const Handle& a) { Method<int32_t>(a, "RemoveAll", 3); }, false},
        {"Resize", [&](const Handle& a) { Method(a, "Resize", 5); }, false},
        {"Reserve", [&](const Handle& a) { Method(a, "Reserve", 50); }, false},
        {"Sort", [&](const Handle& a) { Run(a, sortBoolean, DelegateOf(library->integerLess)); }, false},
        {"Get", [&](const Handle& a) { Method<int32_t>(a, "Get", 0); }, false},
        {"FindFirstIndex", [&](const Handle& a) { Method<int32_t>(a, "FindFirstIndex", 2); }, false},
        {"Copy", [&](const Handle& a) { Method<Handle>(a, "Copy"); }, false},
        {"Range", [&](const Handle& a) { Method<Handle>(a, "Range", 0, 1); }, false},
        {"All", [&](const Handle& a) { Get<Handle>(a, "All"); }, false},
        {"Count, Capacity, LastIndex",
         [&](const Handle& a) {
             Count(a);
             Capacity(a);
             Get<int32_t>(a, "LastIndex");
         },
         false},
        {"Set that fails", [&](const Handle& a) { Method(a, "Set", 3, 1); }, false},
        {"Insert that fails", [&](const Handle& a) { Method(a, "Insert", -1, 1); }, false},
        {"RemoveSwap that fails", [&](const Handle& a) { Method(a, "RemoveSwap", 3); }, false},
    };
    for (const Case& c : cases) {
        Handle array = Integers({1, 2, 3});
        // The function looked up above fits only this array type, so the types must be the same.
        ASSERT_EQ(array.StoredType, integers);
        Handle range = Get<Handle>(array, "All");
        // Standing at position 1 lets the checks tell a kept position (value 2) from one that was
        // reset (value 1).
        Method(range, "MoveNext");
        c.call(array);
        int32_t current = Get<int32_t>(range, "Current");
        if (c.stale) {
            EXPECT_EQ(Error(), Modified) << c.member;
            // The range still moves and tells its end; Reset does not make it usable again.
            EXPECT_TRUE(Get<bool>(range, "IsNotEmpty")) << c.member;
            // Two moves lead from position 1 to 3, the end fixed when the range was made. It stays
            // there even though Add has raised the count to 4 or Clear has lowered it to 0.
            Method(range, "MoveNext");
            Method(range, "MoveNext");
            EXPECT_TRUE(Get<bool>(range, "IsEmpty")) << c.member;
            Method(range, "Reset");
            Get<int32_t>(range, "Current");
            EXPECT_EQ(Error(), Modified) << c.member;
        } else {
            // The cases that fail raised an error of their own just before, so an empty text here
            // also shows that Error tells about the latest call only.
            EXPECT_EQ(Error(), "") << c.member;
            EXPECT_EQ(current, 2) << c.member;
        }
    }
}

// Resize, RemoveAll and Sort leave the counter alone: a range then reads whatever now lies at
// its position, and refuses a position that the array no longer reaches.
TEST_F(ArrayRangeTest, ARangeReadsAnArrayChangedWithoutTheCounterOnlyWithinItsCount) {
    Handle array = Integers({3, 1, 2});
    Handle range = Get<Handle>(array, "All");
    Method(array, "Sort", DelegateOf(library->integerLess));
    EXPECT_EQ(Walk(range), (std::vector<int32_t>{1, 2, 3}));

    Handle things = New(ArrayOf(library->thing));
    for (int32_t number : {1, 2, 1, 3}) Method(things, "Add", number == 1 ? NewThing(1) : NewThing(number));
    Handle thingRange = Get<Handle>(things, "All");
    Method(thingRange, "MoveNext");
    Method(thingRange, "MoveNext");
    // The range stands at position 2, which a count of 2 no longer reaches. The elements at 2 and
    // 3, the second Thing 1 and Thing 3, end in index order. The error text is the same as for an
    // advanced counter, although Resize does not advance it.
    Method(things, "Resize", 2);
    EXPECT_EQ(ArrayTestHooks::DestroyedThings, (std::vector<int32_t>{1, 3}));
    Get<Handle>(thingRange, "Current");
    EXPECT_EQ(Error(), Modified) << "the element at the position was destroyed";
    // Unlike a range with a stale counter, this one becomes readable again, because position 0 is
    // within the count.
    Method(thingRange, "Reset");
    EXPECT_EQ(Text(Get<Handle>(thingRange, "Current")), "Thing 1");
}

TEST_F(ArrayRangeTest, CurrentSharesObjectsAndCopiesValues) {
    Handle thing = NewThing(7);
    Handle things = New(ArrayOf(library->thing));
    Method(things, "Add", thing);
    // The range is a temporary that is gone after this statement, so the reference held by current
    // must be its own.
    Handle current = Get<Handle>(Get<Handle>(things, "All"), "Current");
    EXPECT_EQ(current, thing);
    EXPECT_EQ(ReferenceCount(thing), 3) << "the test's, the array's and the one Current gave";

    // A value too large for an Any's own storage comes from the element's block.
    Matrix matrix{};
    // The last number is set so that a copy cut short would lose it.
    matrix.M[15] = 9;
    Handle matrices = New(ArrayOf(library->matrix));
    Method(matrices, "Add", matrix);
    EXPECT_EQ(Get<Matrix>(Get<Handle>(matrices, "All"), "Current").M[15], 9);
}

TEST_F(ArrayRangeTest, AllOfARangeIsTheRangeItself) {
    Handle range = Get<Handle>(Integers({1, 2}), "All");
    Handle same = Get<Handle>(range, "All");
    EXPECT_EQ(same, range);
    // Moving through one handle shows through the other because both name a single object. The
    // array itself was a temporary, so the range is what keeps it alive here.
    Method(same, "MoveNext");
    EXPECT_EQ(Get<int32_t>(range, "Current"), 2);
}

TEST_F(ArrayRangeTest, ARangeKeepsItsArrayAliveUntilTheRangeGoes) {
    Handle range;
    {
        Handle things = New(ArrayOf(library->thing));
        Method(things, "Add", NewThing(1));
        range = Get<Handle>(things, "All");
    }
    EXPECT_TRUE(ArrayTestHooks::DestroyedThings.empty());
    EXPECT_EQ(Text(Get<Handle>(range, "Current")), "Thing 1");
    // Dropping the range gives up the last reference to the array, which in turn releases the last
    // one to Thing 1.
    range = Handle();
    EXPECT_EQ(ArrayTestHooks::DestroyedThings, (std::vector<int32_t>{1}));
}

}  // namespace
}  // namespace Mivra
