/*
 * Exercises the array's Sort with comparers that answer Boolean or Integer, native ones and ones
 * written as script functions. The native comparers record each pair they are asked about and
 * consult hooks, so a test can read the exact sequence of comparisons, replace the answers, or act
 * from inside a comparer call. The hooks and records are shared state, which is why tests clear
 * the comparison list before they count. Results are checked in two ways: against a sorted copy
 * when the comparer is a proper ordering, and as a permutation of the input when it fails or
 * misbehaves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ArrayFixture.hpp"

namespace Mivra {
namespace {

constexpr const char* ModifiedWhileSorting = "The array cannot be modified while it is being sorted";

class ArraySortTest : public ArrayTest {
protected:
    // Sort with the comparer: the Boolean overload for a comparer returning Boolean, else the
    // Integer one.
    void Sort(const Handle& array, Function* comparer) {
        // Both overloads take one parameter, so only their index tells them apart; the comparer's
        // return type decides which delegate type fits.
        const bool integerForm = comparer->FunctionType->Return == core().IntegerType;
        Run(array, Member(array, "Sort", 1, integerForm ? 1 : 0), DelegateOf(comparer));
    }

    // Adds the values one at a time, so the array can be filled from a vector whose length is
    // known only at run time.
    Handle IntegerArray(const std::vector<int32_t>& values) {
        Handle array = Integers({});
        for (int32_t value : values) Method(array, "Add", value);
        return array;
    }

    // Reads through Get, which does not change the array, so the values can be taken at any point
    // after a sort.
    std::vector<int32_t> Values(const Handle& array) {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < Count(array); ++i) values.push_back(Method<int32_t>(array, "Get", i));
        return values;
    }

    // Gives values from 0 to distinct - 1. The fixed seed makes a failure repeatable, and a
    // distinct smaller than count guarantees equal elements, the harder case for a partition.
    static std::vector<int32_t> RandomValues(uint32_t count, int32_t distinct, uint32_t seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int32_t> value(0, distinct - 1);
        std::vector<int32_t> values(count);
        for (int32_t& v : values) v = value(random);
        return values;
    }

    // Takes its argument by value and sorts that copy, so the caller's vector keeps its order for
    // later comparison.
    static std::vector<int32_t> Sorted(std::vector<int32_t> values) {
        std::sort(values.begin(), values.end());
        return values;
    }

    // Raises the message from inside the comparer call that is the nth (from 1).
    static void ThrowOnCall(size_t n, const char* message) {
        // A comparison is recorded before the hook runs, so the size is already n during the nth
        // call. The list must be empty when the sort starts, or the count is off. The captures are
        // copies because the hook is called after this function has returned.
        ArrayTestHooks::OnCompare = [n, message](Call& call, ExceptionReport& report) {
            if (ArrayTestHooks::Comparisons.size() == n) call.GetState()->ThrowException(report, Vorn::String(message));
        };
    }
};

TEST_F(ArraySortTest, AnArrayOfLessThanTwoElementsCallsNoComparer) {
    for (const std::vector<int32_t>& values : {std::vector<int32_t>{}, std::vector<int32_t>{5}}) {
        Handle array = IntegerArray(values);
        Sort(array, library->integerLess);
        Sort(array, library->integerOrder);
        // Without a pair to compare there is no invocation, so even a null delegate raises nothing
        // here; with two elements it does.
        Run(array, Member(array, "Sort", 1), Delegate());
        EXPECT_EQ(Error(), "") << "a null comparer is never called";
        EXPECT_EQ(Values(array), values);
    }
    EXPECT_TRUE(ArrayTestHooks::Comparisons.empty());
}

// Up to 32 elements only the insertion sort runs: the element being placed is the left one, and
// it moves only past elements it is less than.
TEST_F(ArraySortTest, ShortArraysAreInsertionSortedKeepingEqualElementsInOrder) {
    Handle array = IntegerArray({3, 1, 2});
    Sort(array, library->integerLess);
    EXPECT_EQ(Values(array), (std::vector<int32_t>{1, 2, 3}));
    // Placing 1 asks 1 < 3, which is true, and reaches the front. Placing 2 asks 2 < 3, true, so
    // it moves past the 3, then 2 < 1, false, so it stops.
    EXPECT_EQ(ArrayTestHooks::Comparisons, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 3}, {2, 1}}));

    // 32 is the largest count that is still sorted without a partition.
    const std::vector<int32_t> values = RandomValues(32, 1000, 1);
    Handle untouched = IntegerArray(values);
    ArrayTestHooks::Comparisons.clear();
    ArrayTestHooks::IntegerAnswer = [](int32_t, int32_t) { return 0; };
    Sort(untouched, library->integerOrder);
    EXPECT_EQ(Values(untouched), values) << "no element is less than another";
    // With every answer zero, each element after the first is compared once with its left
    // neighbour and stays, which makes 32 - 1 = 31 calls.
    EXPECT_EQ(ArrayTestHooks::Comparisons.size(), 31u);

    // Points with equal X keep their order of Y.
    Handle points = New(ArrayOf(library->point));
    for (Point point : {Point{2, 0}, Point{1, 0}, Point{2, 1}, Point{1, 1}, Point{2, 2}}) Method(points, "Add", point);
    Sort(points, library->pointLess);
    EXPECT_EQ(Text(points), "[Point(1, 0), Point(1, 1), Point(2, 0), Point(2, 1), Point(2, 2)]");
}

// A partition swaps the middle element to the front, orders the second, front and last
// elements, and scans with the pivot (the front element) on the right going up and on the left
// going down.
TEST_F(ArraySortTest, APartitionComparesTheMedianOfThreeThenScansAgainstThePivot) {
    // 33 is the smallest count that is partitioned, and with ascending values each element equals
    // its index, so the recorded pairs can be read as positions.
    std::vector<int32_t> ascending(33);
    for (int32_t i = 0; i < 33; ++i) ascending[static_cast<size_t>(i)] = i;
    Handle array = IntegerArray(ascending);
    Sort(array, library->integerLess);
    EXPECT_EQ(Values(array), ascending);
    const auto& asked = ArrayTestHooks::Comparisons;
    // Guards the iterator arithmetic on the next line, which needs at least five recorded pairs.
    ASSERT_GE(asked.size(), 6u);
    // The swap puts 16 at the front and 0 in the middle. The first three pairs order second (1),
    // front (16) and last (32), and as none of the answers is true nothing is exchanged. The
    // upward scan then starts at index 2 with the pivot 16 on the right. In the downward scan the
    // pivot is on the left, beginning with the element before the last, 31.
    EXPECT_EQ(std::vector(asked.begin(), asked.begin() + 5),
              (std::vector<std::pair<int32_t, int32_t>>{{32, 1}, {16, 1}, {32, 16}, {2, 16}, {3, 16}}));
    EXPECT_NE(std::find(asked.begin(), asked.end(), std::pair{16, 31}), asked.end()) << "the downward scan";
}

TEST_F(ArraySortTest, LongArraysAreSortedByNativeAndScriptComparersOfBothForms) {
    ArrayLibrary& lib = *library;
    for (uint32_t count : {33u, 100u, 1000u}) {
        for (Function* comparer : {lib.integerLess, lib.integerOrder, lib.scriptLess, lib.scriptOrder}) {
            // The count doubles as the seed, so the four comparers sort identical data. Only count
            // / 4 different values occur, 8 of them for 33 elements, so there are many ties.
            const std::vector<int32_t> values = RandomValues(count, static_cast<int32_t>(count / 4), count);
            Handle array = IntegerArray(values);
            Sort(array, comparer);
            EXPECT_EQ(Error(), "");
            EXPECT_EQ(Values(array), Sorted(values)) << count << " by " << comparer->Name.Data();
        }
    }
}

// Any negative answer puts left first; zero and every positive answer alike do not.
TEST_F(ArraySortTest, TheIntegerFormReadsOnlyTheSignOfTheAnswer) {
    const std::vector<int32_t> values = RandomValues(200, 50, 7);
    Handle array = IntegerArray(values);
    // The extreme values matter: INT_MIN has no positive counterpart in an int, so code that
    // negated or subtracted answers would overflow. Equal elements answer INT_MAX, which must mean
    // the same as zero, that left does not go first.
    ArrayTestHooks::IntegerAnswer = [](int32_t left, int32_t right) { return left < right ? INT_MIN : INT_MAX; };
    Sort(array, library->integerOrder);
    EXPECT_EQ(Values(array), Sorted(values));
}

TEST_F(ArraySortTest, HandleElementsAreComparedAsTheArraysOwnObjects) {
    Handle things = New(ArrayOf(library->thing));
    std::vector<Handle> objects;
    // With 40 elements both the partition and the insertion sort take part, and numbers below 10
    // force ties among different objects.
    for (int32_t number : RandomValues(40, 10, 3)) {
        objects.push_back(NewThing(number));
        Method(things, "Add", objects.back());
    }
    Sort(things, library->thingLess);
    // The comparer has to receive the very objects that the array holds, so each recorded address
    // must belong to one of them.
    for (void* compared : ArrayTestHooks::ComparedObjects)
        EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [&](const Handle& o) { return o.Dereference() == compared; }));
    // One reference is in the vector and one in the array. A higher count would mean that the sort
    // or a comparer call kept one, a lower count that it dropped one.
    for (const Handle& object : objects) EXPECT_EQ(ReferenceCount(object), 2);
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < 40; ++i)
        numbers.push_back(static_cast<ThingObject*>(Method<Handle>(things, "Get", i).Dereference())->Number);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));

    Handle points = New(ArrayOf(library->point));
    const std::vector<int32_t> xs = RandomValues(60, 20, 4);
    // Y is tied to X as its negative, so a struct moved only in part would break the pair.
    for (int32_t x : xs) Method(points, "Add", Point{x, -x});
    Sort(points, library->pointLess);
    for (int32_t i = 0; i < 60; ++i) {
        Point point = Method<Point>(points, "Get", i);
        EXPECT_EQ(point.X, Sorted(xs)[static_cast<size_t>(i)]);
        EXPECT_EQ(point.Y, -point.X) << "elements move whole";
    }
}

// Once a comparison raised, no further comparer call is made; the sort ends its work without
// them, and the array holds each of its elements once.
TEST_F(ArraySortTest, AnExceptionInAComparerEndsTheCallsAndLeavesAPermutation) {
    struct Case {
        uint32_t count;
        size_t throwingCall;
    };
    // Call 3 of 10 elements raises within an insertion sort, call 40 of 200 during the scan of the
    // first partition, and call 700 when the sort is well past it.
    for (const Case& c : {Case{10, 3}, Case{200, 40}, Case{200, 700}}) {
        const std::vector<int32_t> values = RandomValues(c.count, 30, c.count);
        Handle array = IntegerArray(values);
        ArrayTestHooks::Comparisons.clear();
        ThrowOnCall(c.throwingCall, "comparer failed");
        Sort(array, library->integerLess);
        EXPECT_EQ(Error(), "comparer failed");
        // The raising call is itself recorded, so an equal size means that no call followed it.
        EXPECT_EQ(ArrayTestHooks::Comparisons.size(), c.throwingCall);
        // Sorting both sides compares the contents regardless of order: after a broken-off sort
        // the order is open, but no value may be missing or doubled.
        EXPECT_EQ(Sorted(Values(array)), Sorted(values)) << c.count << " elements, call " << c.throwingCall;
    }

    // All elements are zero, so whichever of them becomes the divisor raises, and the exception
    // comes from script code instead of a native hook.
    Handle array = IntegerArray(std::vector<int32_t>(50, 0));
    Sort(array, library->scriptDivide);
    EXPECT_EQ(Error(), "Attempted to divide by zero");

    std::vector<Handle> objects;
    Handle things = New(ArrayOf(library->thing));
    for (int32_t number : RandomValues(100, 100, 5)) {
        objects.push_back(NewThing(number));
        Method(things, "Add", objects.back());
    }
    ArrayTestHooks::Comparisons.clear();
    ThrowOnCall(150, "comparer failed");
    Sort(things, library->thingLess);
    // An element lost or doubled by the broken-off sort would show as a count of 1 or 3, and so
    // would an argument left unreleased by the call that raised.
    for (const Handle& object : objects) EXPECT_EQ(ReferenceCount(object), 2);
}

// A comparer that is not a consistent ordering cannot carry the sort outside the array.
TEST_F(ArraySortTest, ComparersThatAreNoOrderingLeaveAPermutation) {
    std::mt19937 coin(11);
    // When the answer is true every time, no comparison stops a scan, so only the sort's own index
    // limits keep it inside the array. The random answers contradict each other even for the same
    // pair.
    const std::pair<const char*, std::function<bool(int32_t, int32_t)>> answers[] = {
        {"always true", [](int32_t, int32_t) { return true; }},
        {"less or equal", [](int32_t left, int32_t right) { return left <= right; }},
        {"random", [&](int32_t, int32_t) { return (coin() & 1) != 0; }},
    };
    for (const auto& [what, answer] : answers) {
        for (uint32_t count : {40u, 500u}) {
            // Three distinct values give long runs of equal elements, where "less or equal"
            // answers differently from a proper less.
            const std::vector<int32_t> values = RandomValues(count, 3, count);
            Handle array = IntegerArray(values);
            ArrayTestHooks::BooleanAnswer = answer;
            Sort(array, library->integerLess);
            EXPECT_EQ(Sorted(Values(array)), Sorted(values)) << what << ", " << count;
        }
    }
}

TEST_F(ArraySortTest, ANullComparerIsRefused) {
    // Two elements are the fewest that need a comparison, so this is the shortest array for which
    // the null delegate is actually invoked.
    Handle array = IntegerArray({2, 1});
    Run(array, Member(array, "Sort", 1, 1), Delegate());
    EXPECT_EQ(Error(), "Attempted to invoke a null delegate");
    EXPECT_EQ(Values(array), (std::vector<int32_t>{2, 1}));
}

// The sort keeps positions into the buffer, so while it runs every member that would change the
// elements or the buffer refuses; the refusal ends the sort like any comparer exception.
TEST_F(ArraySortTest, TheArrayRefusesChangesWhileItIsSorted) {
    // Declared ahead of the table because the lambdas capture it by reference; each round of the
    // loop assigns the array they then act on.
    Handle array;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"Add", [&] { Method(array, "Add", 1); }},
        {"Insert", [&] { Method(array, "Insert", 0, 1); }},
        {"Set", [&] { Method(array, "Set", 0, 1); }},
        {"Reserve", [&] { Method(array, "Reserve", 1000); }},
        {"Resize", [&] { Method(array, "Resize", 0); }},
        {"Clear", [&] { Method(array, "Clear"); }},
        {"RemoveAt", [&] { Method(array, "RemoveAt", 0); }},
        {"Pop", [&] { Method<int32_t>(array, "Pop"); }},
        {"RemoveAll", [&] { Method<int32_t>(array, "RemoveAll", 1); }},
        {"Sort", [&] { Sort(array, library->integerOrder); }},
    };
    for (const auto& [what, change] : changes) {
        const std::vector<int32_t> values = RandomValues(100, 10, 2);
        array = IntegerArray(values);
        ArrayTestHooks::Comparisons.clear();
        std::string refusal;
        ArrayTestHooks::OnCompare = [&](Call& call, ExceptionReport& report) {
            // The 20th call lies within the first partition of 100 elements, when the sort is
            // holding positions. Testing for one exact call also makes the change happen once
            // only.
            if (ArrayTestHooks::Comparisons.size() != 20) return;
            change();
            // The refusal belongs to the nested call, so its text is read here and raised again on
            // the comparer's own call, which is what ends the outer sort.
            refusal = Error();
            call.GetState()->ThrowException(report, Vorn::String(refusal.c_str()));
        };
        Sort(array, library->integerLess);
        // The hook refers to refusal and change, which last only for this round, so it is removed
        // before they go.
        ArrayTestHooks::OnCompare = nullptr;
        EXPECT_EQ(refusal, ModifiedWhileSorting) << what;
        EXPECT_EQ(Sorted(Values(array)), Sorted(values)) << what;
        // The lock must be lifted when a sort ends by an exception too, not just after a completed
        // one.
        Method(array, "Add", 1);
        EXPECT_EQ(Error(), "") << what << ": changes are accepted again after the sort";
    }
}

TEST_F(ArraySortTest, AComparerThatDeletesTheArrayEndsTheSort) {
    Handle things = New(ArrayOf(library->thing));
    // The handles given to Add are temporaries, so the array holds the only reference to each
    // Thing and deleting it can destroy all of them.
    for (int32_t number : RandomValues(100, 100, 6)) Method(things, "Add", NewThing(number));
    ArrayTestHooks::OnCompare = [&](Call&, ExceptionReport&) {
        if (ArrayTestHooks::Comparisons.size() == 5) Handle(things).Delete();
    };
    Sort(things, library->thingLess);
    // No comparer call follows the one that deleted the array: its elements are no longer there to
    // be passed.
    EXPECT_EQ(ArrayTestHooks::Comparisons.size(), 5u);
    EXPECT_TRUE(things.IsNull());
    // One entry per Thing, so each of the 100 was released even though the sort was under way.
    EXPECT_EQ(ArrayTestHooks::DestroyedThings.size(), 100u);
}

// Sort is O(n log n) on the inputs that make a poor quicksort quadratic.
TEST_F(ArraySortTest, TheNumberOfComparisonsGrowsAsNLogN) {
    const int32_t count = 4096;
    std::vector<int32_t> ascending(count), descending(count), equal(count, 7), organPipe(count);
    for (int32_t i = 0; i < count; ++i) {
        ascending[static_cast<size_t>(i)] = i;
        descending[static_cast<size_t>(i)] = count - i;
        // Rises from 0 to 2048 in the middle and falls again, so the middle element picked for the
        // pivot is the largest value.
        organPipe[static_cast<size_t>(i)] = std::min(i, count - i);
    }
    const std::pair<const char*, std::vector<int32_t>> inputs[] = {{"ascending", ascending},
                                                                   {"descending", descending},
                                                                   {"all equal", equal},
                                                                   {"organ pipe", organPipe},
                                                                   {"random", RandomValues(count, count, 8)}};
    // For 4096 elements the logarithm is 12, so the bound is 3 * 4096 * 12 = 147456 comparisons.
    // Comparing every pair would take 4096 * 4095 / 2 = 8386560, so a quadratic sort misses it by
    // far.
    const double bound = 3.0 * count * std::log2(count);
    for (const auto& [what, values] : inputs) {
        Handle array = IntegerArray(values);
        ArrayTestHooks::Comparisons.clear();
        Sort(array, library->integerLess);
        EXPECT_LT(static_cast<double>(ArrayTestHooks::Comparisons.size()), bound) << what;
        EXPECT_EQ(Values(array), Sorted(values)) << what;
    }
}

}  // namespace
}  // namespace Mivra
