/*
 * Checks an array of pointers that keeps its entries in pages of 64, by reading a heap's
 * allocation counters and the addresses of the entries. The fixture gives a test its own heap and
 * 200 ints, and Fill pushes the ints' addresses in order, so that entry i is expected to hold
 * &values[i]. Arrays are local to the tests and so are destroyed before the fixture's heap.
 */
#include "support/BlockArray.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn {
namespace {

Memory::Heap MakeHeap() {
    static const char name[] = "BlockArrayTest";
    return Memory::Heap(name, name + sizeof(name) - 1, nullptr);
}

class BlockArrayTest : public ::testing::Test {
protected:
    Memory::Heap heap = MakeHeap();
    int values[200] = {};

    void Fill(BlockArray<int>& array, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) array.PushBack(&values[i]);
    }
};

TEST_F(BlockArrayTest, ReserveAddsWholePagesAndKeepsTheOldOnes) {
    BlockArray<int> array(&heap);
    array.Reserve(1);
    EXPECT_EQ(array.Capacity(), 64u);
    EXPECT_EQ(heap.Counters().liveAllocations, 2u);  // the page table and one page
    EXPECT_EQ(heap.Counters().bytesInUse, 64 * sizeof(int*) + sizeof(int**));

    Fill(array, 10);
    int** fifth = array[5];
    array.Reserve(64);
    // 64 entries fit the page already there, so no further block is taken.
    EXPECT_EQ(heap.Counters().totalAllocations, 2u);
    array.Reserve(65);
    EXPECT_EQ(array.Capacity(), 128u);
    EXPECT_EQ(array[5], fifth);
    EXPECT_EQ(*fifth, &values[5]);
    // Two pages and one table: the table grew to two entries, but its old block was given back and
    // no longer counts.
    EXPECT_EQ(heap.Counters().liveAllocations, 3u);
    EXPECT_EQ(heap.Counters().bytesInUse, 128 * sizeof(int*) + 2 * sizeof(int**));
}

TEST_F(BlockArrayTest, PushBackStoresNonNullPointersWithoutMovingEntries) {
    BlockArray<int> array(&heap);
    EXPECT_EQ(array.PushBack(nullptr), nullptr);
    EXPECT_EQ(array.Size(), 0u);
    EXPECT_EQ(heap.Counters().totalAllocations, 0u);

    Fill(array, 64);
    // The slots' own addresses are noted, because the 65th entry needs a second page and must
    // leave the first 64 slots where they are.
    std::vector<int**> addresses;
    for (uint32_t i = 0; i < 64; ++i) addresses.push_back(array[i]);
    EXPECT_EQ(array.PushBack(&values[64]), &values[64]);
    EXPECT_EQ(array.Capacity(), 128u);
    for (uint32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(array[i], addresses[i]);
        EXPECT_EQ(*array[i], &values[i]);
    }
    EXPECT_EQ(*array[64], &values[64]);

    array.ResetCount();
    EXPECT_EQ(array.Size(), 0u);
    EXPECT_EQ(array.Capacity(), 128u);
}

TEST_F(BlockArrayTest, AssignmentCopiesEveryEntryUpToTheLastPage) {
    // Empty, a single entry, and counts on both sides of a page's end; 130 is two full pages and
    // two entries.
    for (uint32_t count : {0u, 1u, 63u, 64u, 65u, 128u, 130u}) {
        BlockArray<int> source(&heap);
        Fill(source, count);
        BlockArray<int> target(&heap);
        // No source reaches values[199], so an entry left over from before the assignment would
        // show. With 70 entries, the target has to shrink for some counts and grow for others.
        for (int i = 0; i < 70; ++i) target.PushBack(&values[199]);

        target = source;
        BlockArray<int> copy(source);
        ASSERT_EQ(target.Size(), count);
        ASSERT_EQ(copy.Size(), count);
        for (uint32_t i = 0; i < count; ++i) {
            EXPECT_EQ(*target[i], &values[i]) << "count " << count << ", entry " << i;
            EXPECT_EQ(*copy[i], &values[i]) << "count " << count << ", entry " << i;
        }
    }
}

TEST_F(BlockArrayTest, AppendNonNullToHandsOnTheAddressesOfNonNullEntries) {
    BlockArray<int> array(&heap);
    Fill(array, 3);
    *array[1] = nullptr;
    // Starts with an entry of its own, so the appended ones must begin at index 1.
    Array<int**> slots(&heap);
    slots.PushBack(nullptr);

    array.AppendNonNullTo(slots);
    EXPECT_EQ(slots.Capacity(), 4u);
    ASSERT_EQ(slots.Size(), 3u);
    // What is appended is the slot's address: one dereference gives the slot in the array, two
    // give the pointer stored there.
    EXPECT_EQ(*slots[1], array[0]);
    EXPECT_EQ(*slots[2], array[2]);
    EXPECT_EQ(**slots[1], &values[0]);
    EXPECT_EQ(**slots[2], &values[2]);
}

TEST_F(BlockArrayTest, DestructionGivesEveryBlockBack) {
    { BlockArray<int> unused(&heap); }
    EXPECT_EQ(heap.Counters().totalAllocations, 0u);
    {
        BlockArray<int> array(&heap);
        Fill(array, 130);
    }
    EXPECT_EQ(heap.Counters().liveAllocations, 0u);
    EXPECT_EQ(heap.Counters().bytesInUse, 0u);
}

}  // namespace
}  // namespace Vorn
