/*
 * Checks that the set places, moves and releases its keys as the map does, using the same home
 * slots and the same kind of layout listing. Insertion goes through an explicit policy for keys
 * that are already present, and a repeated key doesn't raise the count.
 */
#include "support/HashSet.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "support/String.hpp"

namespace Vorn {
namespace {

// {slot index, key} of every occupied slot, in slot order.
using Layout = std::vector<std::pair<uint32_t, uint32_t>>;

Layout LayoutOf(const HashSet<uint32_t>& set) {
    Layout layout;
    for (auto slot = set.begin(); slot != set.end(); ++slot) layout.emplace_back(slot.Index(), slot->key);
    return layout;
}

TEST(HashSetTest, KeysFollowTheMapsSlotRules) {
    // Home slots in a table of 16: 0 and 9 -> 10, 7 -> 11.
    HashSet<uint32_t> lines;
    for (uint32_t line : {0u, 9u, 7u, 9u}) lines.InsertWithPolicy(line, OverwriteExisting());
    EXPECT_EQ(lines.Count(), 3u);
    EXPECT_EQ(LayoutOf(lines), (Layout{{10, 0}, {11, 7}, {12, 9}}));

    // 9 had been pushed to slot 12 by 7. With its home slot 10 free again, it moves back there.
    lines.Erase(lines.FindPair(0));
    EXPECT_EQ(LayoutOf(lines), (Layout{{10, 9}, {11, 7}}));
    EXPECT_NE(lines.FindPair(9), nullptr);
    EXPECT_EQ(lines.FindPair(0), nullptr);

    HashSet<uint32_t> copy;
    copy = lines;
    EXPECT_EQ(LayoutOf(copy), (Layout{{10, 9}, {11, 7}}));
}

TEST(HashSetTest, StringSetReleasesItsKeys) {
    String name("Player");
    Memory::Statistics before = Memory::GetGlobalHeap()->Counters();
    {
        HashSet<String> names;
        names.InsertWithPolicy(name, OverwriteExisting());
        // Equal text in another String object counts as the same key, so the set still holds one
        // entry.
        names.InsertWithPolicy(String("Player"), OverwriteExisting());
        HashSet<String> copy(names);
        EXPECT_EQ(names.Count(), 1u);
        EXPECT_NE(copy.FindPair(String("Player")), nullptr);
        // The copy keeps its own table and is left to its destructor; the counters below cover
        // both ways of release.
        names.Deallocate();
        EXPECT_EQ(names.Capacity(), 0u);
    }
    Memory::Statistics after = Memory::GetGlobalHeap()->Counters();
    EXPECT_EQ(after.liveAllocations, before.liveAllocations);
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
    EXPECT_EQ(name.ReferenceCount(), 1);
}

}  // namespace
}  // namespace Vorn
