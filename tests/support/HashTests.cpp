/*
 * Fixes the exact results of the integer hashes, which the slot layouts expected of the map and
 * the set depend on.
 */
#include "support/Hash.hpp"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

// Key 61 hashes to 0, so its home is slot 0 in a table of any size.
TEST(HashTest, Integer32CheckValues) {
    const struct {
        uint32_t key, hash;
    } cases[] = {
        {0, 0xC0A9496Au}, {1, 0x27922C9Du}, {0x12345678u, 0x45ADCDD4u}, {0xFFFFFFFFu, 0x70F499D3u}, {61, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HashInteger32(c.key), c.hash) << std::hex << c.key;
}

TEST(HashTest, Integer64CheckValuesAndHomeSlots) {
    const struct {
        uint64_t key;
        uint32_t hash;
    } cases[] = {
        {0, 0x2AEAA2ABu},
        {1, 0x15515FBCu},
        {0x0000000100000000ull, 0xC169E3BAu},
        {0x0123456789ABCDEFull, 0xADFADDD7u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HashInteger64(&c.key), c.hash) << std::hex << c.key;
        // The form with a capacity gives the same hash reduced to a slot index: for key 0 and 16
        // slots, 0x2AEAA2AB leaves 11.
        for (uint32_t capacity : {16u, 64u, 1024u})
            EXPECT_EQ(HashInteger64(&c.key, capacity), c.hash % capacity) << std::hex << c.key;
    }
    const uint64_t zero = 0;
    EXPECT_EQ(HashInteger64(&zero, 16), 11u);
    // The same key 0 has home slot 10 as a 32-bit key and 11 as a 64-bit one, so the key's width
    // matters.
    EXPECT_EQ(HashInteger32(0) % 16, 10u);
}

}  // namespace
}  // namespace Vorn
