/*
 * Checks the growable array by counting what it does, besides comparing its values. Counted
 * elements tally their constructions, copies, moves and destructions in static counters, and a
 * heap owned by the fixture tallies blocks and bytes. The tests read both before and after an
 * operation and compare the differences with exact numbers, so an extra copy or allocation fails
 * even when the values are right. The fixture clears the element counters before each test and
 * expects no live element after it.
 */
#include "support/Array.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace Vorn {
namespace {

// An element with copy and move semantics that counts what the array does to it.
struct Counted {
    // Shared by all instances, temporaries and elements of other containers included, so a test
    // whose setup makes elements has to compare differences.
    static inline int made = 0;
    static inline int copies = 0;
    static inline int moves = 0;
    static inline int destroyed = 0;
    static void ResetCounts() { made = copies = moves = destroyed = 0; }
    // Each of the three ways to construct adds one and each destructor takes one away. A
    // moved-from element still counts until it is destroyed.
    static int Live() { return made + copies + moves - destroyed; }

    int value;

    Counted() : value(0) { ++made; }
    Counted(int value) : value(value) { ++made; }
    Counted(const Counted& other) : value(other.value) { ++copies; }
    Counted(Counted&& other) noexcept : value(other.value) {
        ++moves;
        // Marks the element as moved from, so a stale slot left in an array shows up in the value
        // comparisons.
        other.value = -2;
    }
    // With no assignment, for rvalues either, the array can shift and fill elements only by
    // constructing in the new place and destroying the old one. The exact move and destroy counts
    // below rely on that.
    Counted& operator=(const Counted&) = delete;
    ~Counted() {
        ++destroyed;
        value = -1;
    }
    bool operator==(const Counted& other) const { return value == other.value; }
};

// The name is passed as a begin and end pair without its closing zero: sizeof gives 10, so the
// range holds 9 characters.
Memory::Heap MakeHeap() {
    static const char name[] = "ArrayTest";
    return Memory::Heap(name, name + sizeof(name) - 1, nullptr);
}

template <typename T>
std::vector<int> Values(const Array<T>& array) {
    std::vector<int> values;
    for (const T& element : array) values.push_back(static_cast<int>(element.value));
    return values;
}

// Plain ints have no value member; overload resolution prefers this function to the template for
// them.
std::vector<int> Values(const Array<int>& array) { return std::vector<int>(array.begin(), array.end()); }

// Arrays local to a test body are gone before TearDown counts, and the heap, being a member,
// outlives them both.
class ArrayTest : public ::testing::Test {
protected:
    // The counters are static and would otherwise carry over from the test before.
    void SetUp() override { Counted::ResetCounts(); }
    // Every test ends with each constructed element destroyed exactly once.
    void TearDown() override { EXPECT_EQ(Counted::Live(), 0); }

    Memory::Heap heap = MakeHeap();

    // Reserving first means the pushes cause no growth while the values fit in capacity. Each
    // value costs one construction, one move into the array and one destroyed temporary, so
    // callers read their starting counts after this call. A capacity of 0 leaves the growth to
    // PushBack.
    Array<Counted> MakeCounted(std::initializer_list<int> values, uint32_t capacity) {
        Array<Counted> array(&heap);
        array.SetCapacity(capacity);
        for (int value : values) array.PushBack(Counted(value));
        return array;
    }
};

TEST_F(ArrayTest, PushBackGrowsByHalfAgainWithOneLiveBlock) {
    struct Step {
        uint32_t capacity;
        uint32_t totalAllocations;
    };
    // Capacity and allocations so far for one array after each push. A full array grows by half
    // its size rounded down, and from nothing to 2: 2, 3, 4, 6, 9.
    const Step steps[] = {{2, 1}, {2, 1}, {3, 2}, {4, 3}, {6, 4}, {6, 4}, {9, 5}};
    Array<int> ints(&heap);
    Array<Counted> counted(&heap);
    int relocations = 0;
    for (int i = 0; i < 7; ++i) {
        // Has to be read before the push, which changes the capacity. The array is full at 0, 2,
        // 3, 4 and 6 elements, so relocations ends at 15 and the expected moves at 7 + 15 = 22.
        if (counted.Size() == counted.Capacity()) relocations += counted.Size();
        ints.PushBack(i);
        counted.PushBack(Counted(i));
        EXPECT_EQ(ints.Capacity(), steps[i].capacity) << "push " << i + 1;
        EXPECT_EQ(counted.Capacity(), steps[i].capacity) << "push " << i + 1;
        Memory::Statistics counters = heap.Counters();
        // Both arrays draw on the same heap, hence the factor of 2. Two live blocks of exactly the
        // current capacity show that each growth freed the block it replaced.
        EXPECT_EQ(counters.totalAllocations, 2 * steps[i].totalAllocations) << "push " << i + 1;
        EXPECT_EQ(counters.liveAllocations, 2u);
        EXPECT_EQ(counters.bytesInUse, steps[i].capacity * (sizeof(int) + sizeof(Counted)));
    }
    EXPECT_EQ(Values(ints), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Values(counted), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Each push moves its temporary in once; each growth moves every element once.
    EXPECT_EQ(Counted::copies, 0);
    EXPECT_EQ(Counted::moves, 7 + relocations);
    EXPECT_EQ(Counted::Live(), 7);
}

TEST_F(ArrayTest, PushBackOfOwnElementWhileFullCopiesTheOldElement) {
    Array<Counted> counted = MakeCounted({10, 20}, 2);
    // The argument refers into the full block that this push replaces. If the old elements were
    // moved out before the copy was taken, the new element would read -2 instead of 10.
    counted.PushBack(*counted[0]);
    EXPECT_EQ(Values(counted), (std::vector<int>{10, 20, 10}));
    EXPECT_EQ(Counted::copies, 1);

    Array<int> ints(&heap);
    ints.PushBack(7);
    ints.PushBack(8);
    // Two pushes filled the first capacity of 2, so this one grows as well, with its argument in
    // the old block.
    ints.PushBack(*ints[0]);
    EXPECT_EQ(Values(ints), (std::vector<int>{7, 8, 7}));
}

TEST_F(ArrayTest, DefaultPushBackValueInitialises) {
    struct Plain {
        int a;
        double b;
    };
    Array<Plain> plain(&heap);
    // Leaves 5 and 5.0 behind in the first slot after the pop. The next push reuses that slot, so
    // zeros can only come from value initialisation; default initialisation would leave the
    // members unset.
    plain.PushBack(Plain{5, 5.0});
    plain.PopBack();
    Plain* element = plain.PushBack();
    EXPECT_EQ(element->a, 0);
    EXPECT_EQ(element->b, 0.0);
}

TEST_F(ArrayTest, InsertRangeOpensGapsAndKeepsOrder) {
    struct Case {
        const char* name;
        std::initializer_list<int> initial;
        uint32_t capacity;
        uint32_t position;
        std::initializer_list<int> inserted;
        std::vector<int> expected;
        uint32_t expectedCapacity;
        uint32_t expectedAllocations;
    };
    // A range that does not fit takes a block of max(count + inserted, count + count / 2): two
    // elements and two more give max(4, 3) = 4, and four and two give 6 either way. In the first
    // case the only allocation is the insertion's, as reserving 0 takes no block; in the others
    // SetCapacity makes the first.
    const Case cases[] = {
        {"empty", {}, 0, 0, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 5, 1},
        {"front with room", {3, 4}, 6, 0, {1, 2}, {1, 2, 3, 4}, 6, 1},
        {"middle with room", {1, 4}, 6, 1, {2, 3}, {1, 2, 3, 4}, 6, 1},
        {"tail longer than the gap", {1, 4, 5, 6}, 6, 1, {2, 3}, {1, 2, 3, 4, 5, 6}, 6, 1},
        {"end with room", {1, 2}, 6, 2, {3, 4}, {1, 2, 3, 4}, 6, 1},
        {"middle growing by half", {1, 2, 5, 6}, 4, 2, {3, 4}, {1, 2, 3, 4, 5, 6}, 6, 2},
        {"middle growing to fit", {1, 4}, 2, 1, {2, 3}, {1, 2, 3, 4}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A heap for each case starts its allocation count at zero, and it is declared before the
        // array so that it outlives it.
        Memory::Heap caseHeap = MakeHeap();
        Array<Counted> counted(&caseHeap);
        counted.SetCapacity(c.capacity);
        for (int value : c.initial) counted.PushBack(Counted(value));
        std::vector<Counted> source(c.inserted.begin(), c.inserted.end());
        const Counted* first = source.data();
        const Counted* last = first + source.size();
        // An empty array without a block has no position to name, so null stands for it. In the
        // case that inserts at the end, the index equals the size and gives the place one past the
        // last element.
        Counted* position = c.initial.size() == 0 ? nullptr : counted[c.position];
        // Taken after the array and the source are filled, so the differences belong to
        // InsertRange alone.
        int copiesBefore = Counted::copies;
        int movesBefore = Counted::moves;
        int destroyedBefore = Counted::destroyed;

        // The result is the end of the source range, not a place in the array.
        EXPECT_EQ(counted.InsertRange(position, first, last), last);

        EXPECT_EQ(Values(counted), c.expected);
        EXPECT_EQ(counted.Capacity(), c.expectedCapacity);
        EXPECT_EQ(caseHeap.Counters().totalAllocations, c.expectedAllocations);
        EXPECT_EQ(caseHeap.Counters().liveAllocations, 1u);
        // The inserted elements are copied once; the elements that make room are moved once.
        int initialCount = int(c.initial.size());
        // Growing moves every element into the new block, while an insertion in place moves only
        // the tail. With four elements and position 1 that is 3 moves, and growing from four
        // elements takes 4. Each place moved from is then destroyed, so the same number serves
        // both counts.
        int moved = c.expectedAllocations > 1 ? initialCount : initialCount - int(c.position);
        EXPECT_EQ(Counted::copies - copiesBefore, int(source.size()));
        EXPECT_EQ(Counted::moves - movesBefore, moved);
        EXPECT_EQ(Counted::destroyed - destroyedBefore, moved);
    }
}

TEST_F(ArrayTest, OpenGapLeavesRawSlotsAndKeepsCount) {
    Array<int> ints(&heap);
    // OpenGap makes room but constructs nothing and leaves the count alone. The caller fills the
    // slots and then calls SetCount; until then Size does not cover them.
    int* gap = ints.OpenGap(nullptr, 5);
    EXPECT_EQ(ints.Capacity(), 5u);
    EXPECT_EQ(ints.Size(), 0u);
    EXPECT_EQ(heap.Counters().bytesInUse, 5 * sizeof(int));
    EXPECT_EQ(gap, ints[0]);

    for (int i = 0; i < 5; ++i) gap[i] = 10 * i;
    ints.SetCount(5);
    // The block of 5 is full, so this grows it. Element 0 stays first, 10 to 40 land at indices 3
    // to 6, and slots 1 and 2 are left for the caller.
    gap = ints.OpenGap(ints[1], 2);
    EXPECT_EQ(ints.Capacity(), 7u);  // max(5 + 2, 5 + 5 / 2)
    gap[0] = 1;
    gap[1] = 2;
    ints.SetCount(7);
    EXPECT_EQ(Values(ints), (std::vector<int>{0, 1, 2, 10, 20, 30, 40}));

    Array<int> single(&heap);
    single.OpenGap(nullptr, 1);
    EXPECT_EQ(single.Capacity(), 1u);  // no minimum of 2, unlike PushBack
}

TEST_F(ArrayTest, CopyAllocatesExactlyTheSourceCount) {
    Array<Counted> empty(&heap);
    empty.SetCapacity(4);
    // Capacity is not copied: a source with room for 4 but no elements gives a copy without a
    // block, which still takes over the heap.
    Array<Counted> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.Capacity(), 0u);
    EXPECT_EQ(emptyCopy.GetHeap(), &heap);
    EXPECT_EQ(heap.Counters().totalAllocations, 1u);

    Array<Counted> source = MakeCounted({1, 2, 3}, 10);
    int copiesBefore = Counted::copies;
    Array<Counted> copy(source);
    EXPECT_EQ(Values(copy), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy.Capacity(), 3u);
    EXPECT_EQ(Counted::copies - copiesBefore, 3);
    // One block each for the reserved 4, the reserved 10 and the copy's 3; the empty copy added
    // none.
    EXPECT_EQ(heap.Counters().totalAllocations, 3u);
    EXPECT_EQ(heap.Counters().bytesInUse, (4 + 10 + 3) * sizeof(Counted));
}

TEST_F(ArrayTest, MoveConstructionTakesTheBlockAndLeavesTheSourceEmpty) {
    // All three sizes fit in the reserved 8, so the block to be handed over is the one from
    // SetCapacity. Size 0 checks that a block without elements is passed on too.
    for (uint32_t size : {0u, 1u, 7u}) {
        SCOPED_TRACE(size);
        Array<Counted> source(&heap);
        source.SetCapacity(8);
        for (uint32_t i = 0; i < size; ++i) source.PushBack(Counted(static_cast<int>(i)));
        const Counted* block = source.begin();
        const int copiesAndMovesBefore = Counted::copies + Counted::moves;
        const uint32_t allocationsBefore = heap.Counters().totalAllocations;

        Array<Counted> moved(std::move(source));
        EXPECT_EQ(moved.begin(), block);
        EXPECT_EQ(moved.Size(), size);
        EXPECT_EQ(moved.Capacity(), 8u);
        EXPECT_EQ(moved.GetHeap(), &heap);
        EXPECT_EQ(Counted::copies + Counted::moves, copiesAndMovesBefore) << "no element is touched";
        EXPECT_EQ(heap.Counters().totalAllocations, allocationsBefore);
        // The source loses its block but keeps its heap, which is where the push below allocates
        // again.
        EXPECT_EQ(source.Size(), 0u);
        EXPECT_EQ(source.Capacity(), 0u);
        EXPECT_EQ(source.GetHeap(), &heap);

        // The emptied source is usable again.
        source.PushBack(Counted(5));
        EXPECT_EQ(Values(source), (std::vector<int>{5}));
    }
    EXPECT_EQ(heap.Counters().liveAllocations, 0u);
}

TEST_F(ArrayTest, GrowthMovesNestedArraysWithTheirBlocks) {
    const char otherName[] = "Nested";
    // Declared outside the inner scope so that its counters can be read after the lists are gone,
    // and kept apart from the outer array's heap so that growth of the outer array does not show
    // in them.
    Memory::Heap other(otherName, otherName + sizeof otherName - 1, nullptr);
    {
        Array<Array<Counted>> lists(&heap);
        // Empty lists, lists of one and full lists, each on the other heap with room to spare.
        for (int i = 0; i < 20; ++i) {
            // The pointer holds only until the next push, which may move the lists to a larger
            // block.
            Array<Counted>* list = lists.PushBack(Array<Counted>(&other));
            if (i % 3 != 0) list->SetCapacity(4);
            // Gives lengths 0, 1 and 4 in turn: for i % 3 == 2 it is 2 + 2, which fills the
            // capacity of 4.
            for (int j = 0; j < i % 3 + (i % 3 == 2 ? 2 : 0); ++j) list->PushBack(Counted(i * 10 + j));
        }
        EXPECT_EQ(Counted::copies, 0) << "relocation moves the lists, not their elements";
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            const Array<Counted>& list = *lists[static_cast<uint32_t>(i)];
            EXPECT_EQ(list.GetHeap(), &other);
            EXPECT_EQ(list.Capacity(), i % 3 != 0 ? 4u : 0u);
            std::vector<int> expected;
            for (int j = 0; j < i % 3 + (i % 3 == 2 ? 2 : 0); ++j) expected.push_back(i * 10 + j);
            EXPECT_EQ(Values(list), expected);
        }
        // Seven of the twenty indices are multiples of 3 and take no block, which leaves 13. The
        // total equals the live count because relocating a list passes its block along instead of
        // allocating.
        EXPECT_EQ(other.Counters().liveAllocations, 13u);
        EXPECT_EQ(other.Counters().totalAllocations, 13u);
    }
    EXPECT_EQ(other.Counters().liveAllocations, 0u);
    EXPECT_EQ(other.Counters().bytesInUse, 0u);
}

TEST_F(ArrayTest, AssignmentReplacesTheBlockByOneOfTheSourceCount) {
    Array<Counted> source = MakeCounted({1, 2, 3}, 10);
    Array<Counted> target = MakeCounted({7, 8, 9, 10, 11}, 8);
    int destroyedBefore = Counted::destroyed;
    uint32_t allocationsBefore = heap.Counters().totalAllocations;

    // The old block of 8 is not reused although 3 elements would fit. Its five elements are
    // destroyed and it is freed, leaving the source's 10 and the new 3 in use.
    target = source;
    EXPECT_EQ(Values(target), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Counted::destroyed - destroyedBefore, 5);
    EXPECT_EQ(target.Capacity(), 3u);
    EXPECT_EQ(heap.Counters().totalAllocations, allocationsBefore + 1);
    EXPECT_EQ(heap.Counters().bytesInUse, (10 + 3) * sizeof(Counted));

    Memory::Statistics before = heap.Counters();
    // Self-assignment has to be recognised before the old elements are destroyed, since they are
    // also the source.
    target = target;
    EXPECT_EQ(Values(target), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(heap.Counters().totalAllocations, before.totalAllocations);

    // The three elements held until now must be destroyed here or with the temporary; TearDown
    // would find them otherwise.
    target = Array<Counted>(&heap);
    EXPECT_EQ(target.Size(), 0u);
}

TEST_F(ArrayTest, AssignTakesAFreshBlockOfExactlyTheRange) {
    const int values[] = {4, 5, 6};
    Array<int> ints(&heap);
    for (int i = 0; i < 7; ++i) ints.PushBack(i);
    // Seven pushes left a capacity of 9, yet the range gets a block of 3. The single live
    // allocation shows that the old one was freed.
    ints.Assign(values, values + 3);
    EXPECT_EQ(Values(ints), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(ints.Capacity(), 3u);
    EXPECT_EQ(heap.Counters().liveAllocations, 1u);
}

TEST_F(ArrayTest, SetCapacityAlwaysReallocatesToExactlyN) {
    Array<Counted> counted = MakeCounted({1, 2, 3, 4}, 4);
    uint32_t allocations = heap.Counters().totalAllocations;

    // Asking for the capacity it already has still moves the elements into a new block.
    counted.SetCapacity(4);
    EXPECT_EQ(heap.Counters().totalAllocations, allocations + 1);
    EXPECT_EQ(Values(counted), (std::vector<int>{1, 2, 3, 4}));

    // A capacity below the count drops the elements at the end, so 3 and 4 are destroyed.
    counted.SetCapacity(2);
    EXPECT_EQ(Values(counted), (std::vector<int>{1, 2}));
    EXPECT_EQ(counted.Capacity(), 2u);
    EXPECT_EQ(Counted::Live(), 2);

    // Zero is the exception: the elements are destroyed but the block of 2 stays. Deallocate is
    // the call that gives a block back.
    counted.SetCapacity(0);
    EXPECT_EQ(counted.Size(), 0u);
    EXPECT_EQ(counted.Capacity(), 2u);
    EXPECT_EQ(heap.Counters().liveAllocations, 1u);
    EXPECT_EQ(heap.Counters().bytesInUse, 2 * sizeof(Counted));
}

TEST_F(ArrayTest, ResizeGrowsToExactlyNAndShrinksInPlace) {
    Array<Counted> counted(&heap);
    counted.Resize(5);
    EXPECT_EQ(counted.Capacity(), 5u);
    EXPECT_EQ(Values(counted), (std::vector<int>{0, 0, 0, 0, 0}));
    // The new elements are constructed in place, one each, with no temporary to move in.
    EXPECT_EQ(Counted::made, 5);

    counted.Resize(2);
    EXPECT_EQ(Counted::destroyed, 3);
    EXPECT_EQ(counted.Capacity(), 5u);
    EXPECT_EQ(heap.Counters().totalAllocations, 1u);

    Array<int> ints(&heap);
    ints.PushBack(9);
    // Only the three added slots are set to zero; the 9 moves over to the new block.
    ints.Resize(4);
    EXPECT_EQ(Values(ints), (std::vector<int>{9, 0, 0, 0}));
    EXPECT_EQ(ints.Capacity(), 4u);
    ints.Resize(5);
    EXPECT_EQ(ints.Capacity(), 5u);  // exactly n, not growth by half again
}

TEST_F(ArrayTest, EraseDestroysAndMovesTheTailDown) {
    Array<Counted> counted = MakeCounted({0, 1, 2, 3, 4, 5, 6}, 8);
    int copiesBefore = Counted::copies;
    int movesBefore = Counted::moves;
    int destroyedBefore = Counted::destroyed;

    // Five elements follow index 1, and each is moved into the place before it and its old place
    // destroyed.
    counted.Erase(1);
    EXPECT_EQ(Values(counted), (std::vector<int>{0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Counted::copies - copiesBefore, 0);
    EXPECT_EQ(Counted::moves - movesBefore, 5);
    EXPECT_EQ(Counted::destroyed - destroyedBefore, 6);  // the erased element and five old places

    // This form takes a position and a count: it removes 3, 4 and 5 and moves 6 down. The next
    // call reaches the end of the array, so no tail is left to move.
    counted.Erase(counted[2], 3);
    EXPECT_EQ(Values(counted), (std::vector<int>{0, 2, 6}));
    counted.Erase(counted[1], 2);
    EXPECT_EQ(Values(counted), (std::vector<int>{0}));
    EXPECT_EQ(Counted::Live(), 1);
    EXPECT_EQ(counted.Capacity(), 8u);

    Array<int> ints(&heap);
    for (int i = 0; i < 5; ++i) ints.PushBack(i);
    ints.Erase(ints[0], 2);
    ints.Erase(1);
    EXPECT_EQ(Values(ints), (std::vector<int>{2, 4}));
}

TEST_F(ArrayTest, PopBackClearBackAndFindIndex) {
    Array<Counted> counted = MakeCounted({3, 1, 4, 1}, 4);
    // The value 1 stands at indices 1 and 3, and the first match is returned.
    EXPECT_EQ(counted.FindIndex(Counted(1)), 1);
    EXPECT_EQ(counted.FindIndex(Counted(4)), 2);
    EXPECT_EQ(counted.FindIndex(Counted(9)), -1);
    EXPECT_EQ(counted.Back()->value, 1);

    counted.PopBack();
    EXPECT_EQ(counted.Back()->value, 4);
    EXPECT_EQ(Counted::Live(), 3);

    counted.Clear();
    EXPECT_EQ(counted.Size(), 0u);
    EXPECT_EQ(counted.Capacity(), 4u);
    // The kept block no longer holds live elements, so the search has to stop at the count and not
    // at the capacity.
    EXPECT_EQ(counted.FindIndex(Counted(3)), -1);
    EXPECT_EQ(Counted::Live(), 0);
}

TEST_F(ArrayTest, SwapExchangesBlocksWithoutTouchingElements) {
    Array<Counted> counted = MakeCounted({1, 2, 3}, 4);
    Array<Counted> empty;
    Memory::Statistics before = heap.Counters();
    const int relocations = Counted::copies + Counted::moves;
    // The heap pointers change places together with the blocks; otherwise each array would later
    // free its block on a heap that did not allocate it.
    empty.Swap(counted);
    EXPECT_EQ(Values(empty), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(empty.Capacity(), 4u);
    EXPECT_EQ(empty.GetHeap(), &heap) << "the block stays counted on the heap it came from";
    EXPECT_EQ(counted.Size(), 0u);
    EXPECT_EQ(counted.Capacity(), 0u);
    EXPECT_EQ(Counted::copies + Counted::moves, relocations);
    EXPECT_EQ(heap.Counters().liveAllocations, before.liveAllocations);
}

TEST_F(ArrayTest, DestructionGivesEveryByteBack) {
    Memory::Statistics before = heap.Counters();
    {
        // Reserves nothing, so the five pushes allocate and free several blocks on the way.
        Array<Counted> counted = MakeCounted({1, 2, 3, 4, 5}, 0);
        Array<Array<Counted>> nested(&heap);
        // Pushing an lvalue copies the whole inner array into a block of its own. The erase then
        // destroys the first copy and moves the second down, whose block must be freed just once.
        nested.PushBack(counted);
        nested.PushBack(counted);
        nested.Erase(0);
        Array<int> ints(&heap);
        ints.Resize(100);
    }
    Memory::Statistics after = heap.Counters();
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
    EXPECT_EQ(after.liveAllocations, before.liveAllocations);
    // Shows that the scope did allocate, so the equal counts before and after mean something.
    EXPECT_GT(after.totalAllocations, before.totalAllocations);
}

TEST_F(ArrayTest, DeallocateFreesTheBlockOfAnEmptiedArray) {
    Array<int> ints(&heap);
    ints.Resize(10);
    ints.Clear();
    // Clear destroys the elements but keeps the block, so this call is what brings the bytes to
    // zero. The push afterwards starts again from the minimum of 2.
    ints.Deallocate();
    EXPECT_EQ(ints.Capacity(), 0u);
    EXPECT_EQ(heap.Counters().bytesInUse, 0u);
    EXPECT_EQ(heap.Counters().liveAllocations, 0u);
    ints.PushBack(1);
    EXPECT_EQ(ints.Capacity(), 2u);
}

TEST_F(ArrayTest, NullHeapTakesGlobalAtFirstAllocation) {
    Array<int> ints(nullptr);
    // Neither array has allocated yet, so the copy takes over the null heap; the global one is
    // chosen only when a block is needed.
    Array<int> copy(ints);
    EXPECT_EQ(copy.GetHeap(), nullptr);
    // Other code may use the global heap too, so the test compares with a reading taken just
    // before the push.
    Memory::Statistics before = Memory::GetGlobalHeap()->Counters();
    ints.PushBack(1);
    EXPECT_EQ(ints.GetHeap(), Memory::GetGlobalHeap());
    EXPECT_EQ(Memory::GetGlobalHeap()->Counters().bytesInUse, before.bytesInUse + 2 * sizeof(int));
}

TEST_F(ArrayTest, OwningArrayDeletesItsPointeesInIndexOrder) {
    std::vector<int> order;
    struct Owned {
        std::vector<int>* order;
        int id;
        ~Owned() { order->push_back(id); }
    };
    {
        // Locals are destroyed in reverse order, so owned deletes 1, 2 and 3 before this array
        // deletes 0. The null entry in owned adds nothing to the order.
        OwningArray<Owned> onGlobal;
        onGlobal.PushBack(new Owned{&order, 0});
        OwningArray<Owned> owned(&heap);
        owned.PushBack(new Owned{&order, 1});
        owned.PushBack(nullptr);
        owned.PushBack(new Owned{&order, 2});
        owned.PushBack(new Owned{&order, 3});
        // By now owned has grown from 2 to 3 to 4 slots; moving the pointers to a new block must
        // not delete what they point to.
        EXPECT_TRUE(order.empty());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(heap.Counters().bytesInUse, 0u);
}

}  // namespace
}  // namespace Vorn
