/*
 * Pins down how the hash map places, moves and releases its entries, by comparing exact slot
 * layouts, capacities and heap counters. Most layout tests build a map from a key list, since
 * insertion order decides who gets a home slot, then read the occupied slots back and look each
 * key up again. Expected layouts rest on the home slots listed below, so a change to the hash or
 * the growth rule changes them too. Ownership tests take counters of the shared global heap before
 * and after a scope and compare the two, or watch string reference counts fall back to their
 * starting value.
 */
#include "support/HashMap.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/Array.hpp"
#include "support/HashSet.hpp"
#include "support/String.hpp"

namespace Vorn {
namespace {

using IntegerMap = HashMap<uint32_t, uint32_t>;
using IntegerPair = IntegerMap::PairType;
// {slot index, key} of every occupied slot, in slot order.
template <typename Key>
using LayoutOfKeys = std::vector<std::pair<uint32_t, Key>>;
using Layout = LayoutOfKeys<uint32_t>;

// Home slots in a table of 16 (HashInteger32(key) mod 16): 61 -> 0; 0, 9, 65 -> 10; 7 -> 11;
// 20, 23, 34 -> 15. In a table of 32: 20, 23 -> 15; 34 -> 31.

template <typename Key, typename Value>
LayoutOfKeys<Key> LayoutOf(const HashMap<Key, Value>& map) {
    // Iteration skips empty slots, so Index() can jump between entries. For keys 61 and 0 it
    // yields 0 and then 10.
    LayoutOfKeys<Key> layout;
    for (auto slot = map.begin(); slot != map.end(); ++slot) layout.emplace_back(slot.Index(), slot->key);
    return layout;
}

// Inserts every key with ten times the key as its value.
IntegerMap MapOf(const std::vector<uint32_t>& keys) {
    // Keys go in one by one in the order given. The order matters: when keys share a home slot,
    // the earlier one takes it, so the same keys in another order can give another layout.
    IntegerMap map;
    for (uint32_t key : keys) map.Insert(key, key * 10);
    return map;
}

// Needs a map whose values are ten times their keys, as MapOf builds it. A missing key ends only
// this helper through ASSERT_NE; the calling test goes on.
void ExpectEveryKeyFound(IntegerMap& map, const Layout& layout) {
    for (const auto& [slot, key] : layout) {
        const IntegerPair* found = map.FindPair(key);
        ASSERT_NE(found, nullptr) << "key " << key;
        EXPECT_EQ(found->value, key * 10) << "key " << key;
    }
}

// The global heap is shared by the whole test program, so its absolute numbers mean little.
// Callers take one snapshot before and one after, and compare the differences.
Memory::Statistics GlobalCounters() { return Memory::GetGlobalHeap()->Counters(); }

// In the third case 9 sits in slot 11 only because its home slot 10 was taken. When 7 arrives,
// whose home is 11, 9 has to give way and goes to 12. In the last case the chain starts at 15, the
// table's end, so 23 goes down to 14 and 34 to 13.
TEST(HashMapTest, SlotLayoutAfterInserts) {
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;
        Layout layout;
    };
    const Case cases[] = {
        {"home slots", {61, 0}, {{0, 61}, {10, 0}}},
        {"collision goes after the chain's last slot", {0, 9, 65}, {{10, 0}, {11, 9}, {12, 65}}},
        {"foreign occupant moves to the end of its chain", {0, 9, 7}, {{10, 0}, {11, 7}, {12, 9}}},
        {"no empty slot after the chain: nearest one below", {20, 23, 34}, {{13, 34}, {14, 23}, {15, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntegerMap map = MapOf(c.keys);
        EXPECT_EQ(map.Capacity(), 16u);
        EXPECT_EQ(map.Count(), c.keys.size());
        EXPECT_EQ(LayoutOf(map), c.layout);
        ExpectEveryKeyFound(map, c.layout);
    }
}

// The last counts that still fit are 12 of 16, 25 of 32 and 51 of 64, which is four fifths of the
// capacity rounded down. One key more doubles the table.
TEST(HashMapTest, TableDoublesWhenTheNextCountWouldPassTheLoadLimit) {
    Memory::Statistics before = GlobalCounters();
    {
        IntegerMap map;
        // Each pair is a key count and the capacity expected once that many keys are in. The
        // counts must rise, because the loop only adds keys.
        const std::pair<uint32_t, uint32_t> capacityAfterInsert[] = {
            {1, 16}, {12, 16}, {13, 32}, {25, 32}, {26, 64}, {51, 64}, {52, 128}};
        uint32_t key = 0;
        for (const auto& [count, capacity] : capacityAfterInsert) {
            while (map.Count() < count) map.Insert(key++, 0);
            EXPECT_EQ(map.Capacity(), capacity) << "after " << count << " keys";
        }

        // The four allocations are the tables of 16, 32, 64 and 128 slots. Only the last is still
        // live, so each doubling gave the old table back.
        Memory::Statistics during = GlobalCounters();
        EXPECT_EQ(during.totalAllocations - before.totalAllocations, 4u);
        EXPECT_EQ(during.liveAllocations - before.liveAllocations, 1u);
        EXPECT_EQ(during.bytesInUse - before.bytesInUse, 128 * IntegerMap::SlotSize);

        // Deallocate leaves a usable map with no table at all. The next insertion allocates one
        // afresh, and 7 lands in slot 11, its home in a table of 16.
        map.Deallocate();
        EXPECT_EQ(map.Capacity(), 0u);
        EXPECT_EQ(map.Count(), 0u);
        EXPECT_EQ(map.FindPair(0), nullptr);
        map.Insert(7, 70);
        EXPECT_EQ(LayoutOf(map), (Layout{{11, 7}}));
    }
    // Taken after the scope has ended, so the table made for key 7 must have been returned by the
    // map's destructor.
    Memory::Statistics after = GlobalCounters();
    EXPECT_EQ(after.liveAllocations, before.liveAllocations);
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
}

// The load check comes before the search for the key. With 12 keys in 16 slots the next count
// would be 13, so the table grows to 32 even though key 3 is found and nothing is added. A pointer
// to a pair can therefore go stale even when the inserted key is already present.
TEST(HashMapTest, PresentKeyAtTheLoadLimitStillGrowsTheTable) {
    IntegerMap map;
    for (uint32_t key = 0; key < 12; ++key) map.Insert(key, key);
    ASSERT_EQ(map.Capacity(), 16u);

    EXPECT_EQ(map.InsertWithPolicy(IntegerPair(3, 99), KeepExisting()), nullptr);
    EXPECT_EQ(map.Capacity(), 32u);
    EXPECT_EQ(map.Count(), 12u);
    EXPECT_EQ(map.FindPair(3)->value, 3u);
}

// Counts calls to Hash in a static that is shared by every map using these traits and is not
// reset.
struct CountingTraits {
    static inline int hashes = 0;
    static uint32_t Hash(uint32_t key) {
        ++hashes;
        return HashInteger32(key);
    }
    static bool Equal(uint32_t a, uint32_t b) { return a == b; }
};

// A map that has never held a key has no table, so both lookups answer before they compute a hash:
// FindPair with null, FindValue with the fallback 5.
TEST(HashMapTest, LookupWithoutTableHashesNothing) {
    HashMap<uint32_t, uint32_t, CountingTraits> map;
    EXPECT_EQ(map.FindPair(61), nullptr);
    EXPECT_EQ(map.FindValue(61, 5), 5u);
    EXPECT_EQ(CountingTraits::hashes, 0);
}

TEST(HashMapTest, RehashReinsertsInOldSlotOrder) {
    IntegerMap map = MapOf({20, 23, 34});  // slots 15, 14, 13

    map.Rehash(32);
    // Walking the old table from slot 13 stores 34, then 23 in home slot 15, then 20 after it.
    Layout grown{{15, 23}, {16, 20}, {31, 34}};
    EXPECT_EQ(LayoutOf(map), grown);
    ExpectEveryKeyFound(map, grown);

    // Asking for 2 slots while 3 keys are stored leaves the table as it was, in capacity and in
    // layout.
    map.Rehash(2);
    EXPECT_EQ(map.Capacity(), 32u);
    EXPECT_EQ(LayoutOf(map), grown);
}

// KeepExisting answers null for a present key, so the caller can tell that nothing was stored. The
// other two answer the stored pair, and only OverwriteExisting changes its value from 50 to 99.
TEST(HashMapTest, ExistingKeyPolicies) {
    struct Case {
        const char* name;
        std::function<IntegerPair*(IntegerMap&, const IntegerPair&)> insert;
        bool answersStoredPair;
        uint32_t storedValue;
    };
    const Case cases[] = {
        {"KeepExisting", [](IntegerMap& m, const IntegerPair& p) { return m.InsertWithPolicy(p, KeepExisting()); },
         false, 50},
        {"FindExisting", [](IntegerMap& m, const IntegerPair& p) { return m.InsertWithPolicy(p, FindExisting()); },
         true, 50},
        {"OverwriteExisting",
         [](IntegerMap& m, const IntegerPair& p) { return m.InsertWithPolicy(p, OverwriteExisting()); }, true, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntegerMap map = MapOf({0, 9});  // 9 is the second member of slot 10's chain
        for (uint32_t key : {0u, 9u}) {
            // The pointer stays good across the insertion because two keys are far below the limit
            // of 12, so the table doesn't grow. That lets the answer be compared by address.
            IntegerPair* stored = map.FindPair(key);
            stored->value = 50;
            IntegerPair* answer = c.insert(map, IntegerPair(key, 99));
            EXPECT_EQ(answer, c.answersStoredPair ? stored : nullptr) << "key " << key;
            EXPECT_EQ(map.FindPair(key)->value, c.storedValue) << "key " << key;
        }
        EXPECT_EQ(map.Count(), 2u);
        EXPECT_EQ(LayoutOf(map), (Layout{{10, 0}, {11, 9}}));
    }
}

// A lookup starts at the key's home slot, so that slot may not be left empty while its chain has
// other members. Erasing 0 moves 9 from slot 11 to 10 and empties 11; erasing 9 must link 0 on to
// 65, or 65 would no longer be found.
TEST(HashMapTest, EraseKeepsEveryChainBeginningAtItsHome) {
    struct Case {
        uint32_t erased;
        Layout layout;
    };
    const Case cases[] = {
        {0, {{10, 9}, {12, 65}}},  // the successor moves into the home slot
        {9, {{10, 0}, {12, 65}}},
        {65, {{10, 0}, {11, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.erased);
        IntegerMap map = MapOf({0, 9, 65});
        map.Erase(map.FindPair(c.erased));
        EXPECT_EQ(map.Count(), 2u);
        EXPECT_EQ(map.Capacity(), 16u);
        EXPECT_EQ(map.FindPair(c.erased), nullptr);
        EXPECT_EQ(LayoutOf(map), c.layout);
        ExpectEveryKeyFound(map, c.layout);
    }

    // A chain of one key has no successor to move, so its slot simply becomes empty.
    IntegerMap single = MapOf({61});
    single.Erase(single.FindPair(61));
    EXPECT_EQ(single.Count(), 0u);
    EXPECT_TRUE(single.begin() == single.end());
}

// A copy is built by inserting, not by duplicating slots, so its layout may differ from the
// source's while the contents agree.
TEST(HashMapTest, CopiesReinsertInTheSourcesSlotOrder) {
    IntegerMap source = MapOf({20, 23, 34});  // slots 15, 14, 13

    IntegerMap copy(source);
    // 34 takes home slot 15, then 23 and 20 go below it.
    Layout copyLayout{{13, 20}, {14, 23}, {15, 34}};
    EXPECT_EQ(LayoutOf(copy), copyLayout);
    ExpectEveryKeyFound(copy, copyLayout);

    // Assignment drops the old keys 1, 2 and 3 but keeps the larger table, so the source's keys
    // are placed by their home slots for 32.
    IntegerMap larger = MapOf({1, 2, 3});
    larger.Rehash(32);
    larger = source;
    EXPECT_EQ(larger.Capacity(), 32u);
    Layout largerLayout{{15, 23}, {16, 20}, {31, 34}};
    EXPECT_EQ(LayoutOf(larger), largerLayout);
    ExpectEveryKeyFound(larger, largerLayout);

    // Self-assignment must leave the map untouched. Clearing first would lose the keys, and
    // reinserting them would reverse the layout, as the copy above shows.
    IntegerMap& alias = source;
    source = alias;
    EXPECT_EQ(LayoutOf(source), (Layout{{13, 34}, {14, 23}, {15, 20}}));
    EXPECT_EQ(source.FindPair(34)->value, 340u);
}

TEST(HashMapTest, StringKeysCompareByText) {
    using StringMap = HashMap<String, uint32_t>;
    StringMap map;
    String key("event");
    map[key] = 1;
    // One reference is held by the local variable and one by the key stored in the map, which
    // shares the text.
    EXPECT_EQ(key.ReferenceCount(), 2);

    map[String("event")] += 1;
    EXPECT_EQ(map.Count(), 1u);
    EXPECT_EQ(map.FindValue(String("event"), 0), 2u);

    // A 32-byte text hashes only its bytes at odd indices: these two differ at index 0.
    String first("a123456789abcdef0123456789abcdef");
    // Equal hashes put both strings in one chain, so only a comparison of the texts can tell them
    // apart. The third insertion is refused because its text is present, and the value stays 4.
    String second("b123456789abcdef0123456789abcdef");
    ASSERT_EQ(first.Hash(), second.Hash());
    EXPECT_TRUE(map.InsertNoOverwrite(first, 3));
    EXPECT_TRUE(map.InsertNoOverwrite(second, 4));
    EXPECT_FALSE(map.InsertNoOverwrite(String("b123456789abcdef0123456789abcdef"), 5));
    EXPECT_EQ(map.Count(), 3u);
    EXPECT_EQ(map.FindValue(first, 0), 3u);
    EXPECT_EQ(map.FindValue(second, 0), 4u);

    map.Deallocate();
    EXPECT_EQ(key.ReferenceCount(), 1);
    EXPECT_EQ(first.ReferenceCount(), 1);
}

// Comparing Data() pointers shows which string object's text is stored, which equal text alone
// could not. The old key's count falls to 1 because the map let go of it, while the new key is now
// shared.
TEST(HashMapTest, OverwriteStoresTheNewKeyAndValue) {
    HashMap<String, String> map;
    String storedKey("Host");
    map.Insert(storedKey, String("old"));

    String newKey("Host");
    String value("new");
    map.Insert(newKey, value);

    const auto* pair = map.FindPair(storedKey);
    EXPECT_EQ(pair->key.Data(), newKey.Data());
    EXPECT_EQ(pair->value.Data(), value.Data());
    EXPECT_EQ(storedKey.ReferenceCount(), 1);
    EXPECT_EQ(newKey.ReferenceCount(), 2);
}

TEST(HashMapTest, NestedValuesAreCopiedAndDestroyed) {
    String name("Move");
    Memory::Statistics before = GlobalCounters();
    {
        HashMap<uint64_t, HashMap<String, Array<uint32_t>>> extensions;
        for (uint64_t type = 0; type < 20; ++type) {
            Array<uint32_t>& overloads = extensions[type][name];
            for (uint32_t i = 0; i < 5; ++i) overloads.PushBack(i);
        }
        HashMap<uint32_t, HashSet<uint32_t>> breakpoints;
        for (uint32_t line = 0; line < 30; ++line) breakpoints[line % 3].InsertWithPolicy(line, OverwriteExisting());

        auto extensionsCopy = extensions;
        auto breakpointsCopy = breakpoints;
        EXPECT_EQ(extensionsCopy[7][name].Size(), 5u);
        // Indexing an Array gives a pointer to the element, so this compares addresses: the copied
        // array must have a block of its own.
        EXPECT_NE(extensionsCopy[7][name][0], extensions[7][name][0]);
        EXPECT_EQ(breakpointsCopy[1].Count(), 10u);
        EXPECT_NE(breakpointsCopy[1].FindPair(28), nullptr);
        // That is the local variable plus one key in each of the 20 inner maps, in both the
        // original and the copy: 1 + 20 + 20.
        EXPECT_EQ(name.ReferenceCount(), 41);
    }
    Memory::Statistics after = GlobalCounters();
    EXPECT_EQ(after.liveAllocations, before.liveAllocations);
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
    EXPECT_EQ(name.ReferenceCount(), 1);
}

// A copied array doesn't take over the heap of its source. The map's copy lives on the global
// heap, so the private heap still counts just the one block of the local array.
TEST(HashMapTest, StoredArrayValuesUseTheGlobalHeap) {
    const char heapName[] = "Own";
    Memory::Heap ownHeap(heapName, heapName + 3, nullptr);
    Array<uint32_t> lines(&ownHeap);
    lines.PushBack(12);

    HashMap<String, Array<uint32_t>> map;
    map.Insert(String("Update"), lines);
    const Array<uint32_t>& stored = map.FindPair(String("Update"))->value;
    EXPECT_EQ(stored.GetHeap(), Memory::GetGlobalHeap());
    EXPECT_EQ(*stored[0], 12u);
    EXPECT_EQ(ownHeap.Counters().liveAllocations, 1u);
}

TEST(HashMapTest, FindOrInsertMovesTheValueInAndGrowthKeepsItsHeap) {
    const char heapName[] = "Lists";
    Memory::Heap listHeap(heapName, heapName + sizeof heapName - 1, nullptr);
    std::vector<String> names;
    for (int i = 0; i < 100; ++i) names.push_back(String(("Name" + std::to_string(i)).c_str()));
    const Memory::Statistics globalBefore = GlobalCounters();
    {
        HashMap<String, Array<String>> lists;
        HashMap<String, Array<String>> byIndexing;
        // Through three doublings of the table, each list owning its block and counted texts.
        for (int i = 0; i < 100; ++i) {
            const String& name = names[static_cast<size_t>(i)];
            // The returned reference points into the table, so it is used before the next
            // insertion, which may move the entry.
            Array<String>& list = lists.FindOrInsert(name, Array<String>(&listHeap));
            list.PushBack(name);
            byIndexing[name];
        }
        EXPECT_EQ(lists.Capacity(), 128u);
        EXPECT_EQ(LayoutOf(lists), LayoutOf(byIndexing)) << "the same slots as insertions by copy";
        // Each list allocates once, for its first element. Copying lists during growth would have
        // pushed the total above 100.
        EXPECT_EQ(listHeap.Counters().totalAllocations, 100u) << "growth moved the lists, never copied them";

        // A present key keeps its list; the offered one is dropped.
        Array<String> offered(&listHeap);
        offered.PushBack(names[0]);
        lists.FindOrInsert(names[7], std::move(offered)).PushBack(names[7]);
        EXPECT_EQ(lists.Count(), 100u);

        // Erasing moves successors into home slots.
        for (int i = 0; i < 100; i += 2) lists.Erase(lists.FindPair(names[static_cast<size_t>(i)]));
        for (int i = 0; i < 100; ++i) {
            SCOPED_TRACE(i);
            const String& name = names[static_cast<size_t>(i)];
            const auto* found = lists.FindPair(name);
            if (i % 2 == 0) {
                EXPECT_EQ(found, nullptr);
                continue;
            }
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->value.GetHeap(), &listHeap);
            // List 7 holds its own name twice, from the loop and from the call above. The offered
            // list with names[0] left no trace in it.
            EXPECT_EQ(found->value.Size(), i == 7 ? 2u : 1u);
            EXPECT_EQ(*found->value[0], name);
        }
        EXPECT_EQ(names[1].ReferenceCount(), 4) << "the name, its key in both maps and its list's copy";
    }
    EXPECT_EQ(listHeap.Counters().liveAllocations, 0u);
    EXPECT_EQ(listHeap.Counters().bytesInUse, 0u);
    EXPECT_EQ(GlobalCounters().liveAllocations, globalBefore.liveAllocations);
    EXPECT_EQ(GlobalCounters().bytesInUse, globalBefore.bytesInUse);
    for (const String& name : names) EXPECT_EQ(name.ReferenceCount(), 1);
}

// Each destructor run adds one to the shared counter, so a total of 3 rules out both a leak and a
// double deletion. The rehash beforehand moves the pointers to new slots without deleting a
// record. Clearing keeps the table of 32.
TEST(HashMapTest, DeleteValuesAndClearDeletesEveryRecordOnce) {
    struct Record {
        int* deletions;
        ~Record() { ++*deletions; }
    };
    int deletions = 0;
    HashMap<String, Record*> map;
    for (const char* name : {"a", "b", "c"}) map.Insert(String(name), new Record{&deletions});
    map.Rehash(32);

    map.DeleteValuesAndClear();
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.Capacity(), 32u);
    EXPECT_TRUE(map.begin() == map.end());
}

// The two keys differ only above bit 31, yet get different home slots, so the upper half takes
// part in the hash.
TEST(HashMapTest, SixtyFourBitKeysUseTheWideMix) {
    HashMap<uint64_t, uint32_t> map;
    map.Insert(0, 1);                    // 0x2AEAA2AB mod 16 = 11
    map.Insert(0x0000000100000000, 2);  // 0xC169E3BA mod 16 = 10
    EXPECT_EQ(LayoutOf(map), (LayoutOfKeys<uint64_t>{{10, 0x0000000100000000}, {11, 0}}));
}

}  // namespace
}  // namespace Vorn
