#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/library/collections/ScriptHashMap.hpp"

namespace Mivra {
namespace {

using IntegerTable = PlainHashMap<MapBytes<4>, MapBytes<4>, RowKeyTraits<4>>;

MapBytes<4> Bytes(uint32_t value) {
    MapBytes<4> bytes;
    std::memcpy(bytes.Bytes, &value, sizeof(value));
    return bytes;
}

uint32_t Number(const MapBytes<4>& bytes) {
    uint32_t value;
    std::memcpy(&value, bytes.Bytes, sizeof(value));
    return value;
}

// Random insertions and removals, by key and by stored pair, on keys drawn from a set that makes
// long chains and keys whose home another chain's member holds: multiples of each capacity less
// one share a home, and a few runs in a row fill homes next to them. After every step the table
// holds exactly what a map of the standard library holds.
TEST(PlainHashMapTest, KeepsEveryKeyThroughInsertionsAndBothRemovals) {
    for (uint32_t stride : {15u, 31u, 1023u, 2047u, 65535u, 1u}) {
        IntegerTable table;
        std::unordered_map<uint32_t, uint32_t> expected;
        std::mt19937 random(stride);
        auto key = [&] {
            const uint32_t pick = random() % 3000;
            return pick < 2000 ? pick * stride : 0xFFFFFFFFu - pick;
        };
        for (int step = 0; step < 40000; ++step) {
            const uint32_t chosen = key();
            switch (random() % 3) {
            case 0: {
                const auto* stored = table.InsertWithPolicy({Bytes(chosen), Bytes(step)}, Vorn::KeepExisting());
                EXPECT_EQ(stored != nullptr, expected.emplace(chosen, step).second) << chosen;
                break;
            }
            case 1:
                EXPECT_EQ(table.EraseKey(Bytes(chosen)), expected.erase(chosen) == 1) << chosen;
                break;
            default:
                if (auto* pair = table.FindPair(Bytes(chosen))) table.Erase(pair);
                expected.erase(chosen);
            }
            ASSERT_EQ(table.Count(), expected.size()) << "stride " << stride << ", step " << step;
        }
        for (const auto& [stored, value] : expected) {
            const auto* pair = table.FindPair(Bytes(stored));
            ASSERT_NE(pair, nullptr) << stored;
            EXPECT_EQ(Number(pair->value), value) << stored;
        }
        for (uint32_t absent = 1; absent < 2000; absent += 7) {
            const uint32_t probe = absent * stride + 1;
            if (!expected.contains(probe)) {
                EXPECT_EQ(table.FindPair(Bytes(probe)), nullptr) << probe;
            }
        }
    }
}

// The table grows before an insertion that would take its count past 4/5 of its capacity.
TEST(PlainHashMapTest, GrowsPastFourFifthsOfItsCapacity) {
    IntegerTable table;
    std::vector<std::pair<uint32_t, uint32_t>> growths;
    for (uint32_t key = 0; key < 2000; ++key) {
        const uint32_t capacity = table.Capacity();
        table.InsertWithPolicy({Bytes(key), Bytes(key)}, Vorn::KeepExisting());
        if (table.Capacity() != capacity) growths.emplace_back(key, table.Capacity());
    }
    EXPECT_EQ(growths, (std::vector<std::pair<uint32_t, uint32_t>>{
                           {0, 16}, {12, 32}, {25, 64}, {51, 128}, {102, 256}, {204, 512}, {409, 1024}, {819, 2048},
                           {1638, 4096}}));
}

}  // namespace
}  // namespace Mivra
