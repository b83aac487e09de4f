#include <gtest/gtest.h>

#include <cstring>

#include "script/vm/HeapBlockCache.hpp"

namespace Mivra {
namespace {

// Whether the n bytes at block are all zero.
bool AllZero(const void* block, size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

TEST(HeapBlockCacheTest, AGivenBlockServesTheNextOfItsSizeZeroFilledAgain) {
    HeapBlockCache cache(1024);
    void* block = cache.Take(100);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AllZero(block, 100));
    std::memset(block, 0xAB, 100);
    cache.Give(block, 100, 100);
    // Sizes that round up to the same step share the block; it is zero-filled for its new size.
    void* again = cache.Take(112);
    EXPECT_EQ(again, block);
    EXPECT_TRUE(AllZero(again, 112));
    void* other = cache.Take(100);
    EXPECT_NE(other, again) << "a block is given out once";
    cache.Give(other, 100, 0);
    cache.Give(again, 112, 0);
}

TEST(HeapBlockCacheTest, KeepsNoMoreThanItsLimitNorBlocksLargerThanItsLargestSize) {
    const struct {
        size_t limit;
        size_t size;
        bool kept;
    } cases[] = {
        {256, 256, true},
        {256, 240, true},
        {256, 257, false},
        {0, 16, false},
        {1 << 20, HeapBlockCache::LargestKeptSize, true},
        {1 << 20, HeapBlockCache::LargestKeptSize + 1, false},
    };
    for (const auto& c : cases) {
        HeapBlockCache cache(c.limit);
        void* block = cache.Take(c.size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xCD, c.size);
        cache.Give(block, c.size, c.size);
        void* next = cache.Take(c.size);
        EXPECT_EQ(next == block, c.kept) << c.limit << " " << c.size;
        EXPECT_TRUE(AllZero(next, c.size));
        cache.Give(next, c.size, 0);
    }
}

// A block given back with only its first bytes written is whole zero again when taken, for
// every size of its class, though only those bytes are written over.
TEST(HeapBlockCacheTest, OnlyTheBytesWrittenAreZeroedAgain) {
    HeapBlockCache cache(1024);
    auto* block = static_cast<unsigned char*>(cache.Take(200));
    std::memset(block, 0x5A, 24);
    cache.Give(block, 200, 24);
    auto* again = static_cast<unsigned char*>(cache.Take(208));
    ASSERT_EQ(again, block);
    EXPECT_TRUE(AllZero(again, 208));
    std::memset(again, 0x5A, 208);
    cache.Give(again, 208, 208);
    EXPECT_TRUE(AllZero(cache.Take(193), 208)) << "a smaller size of the class finds the larger one's bytes zero";
    cache.Give(again, 193, 0);
}

TEST(HeapBlockCacheTest, BlocksOfEachSizeComeBackLastGivenFirst) {
    HeapBlockCache cache(1 << 20);
    void* small[3];
    void* large[3];
    for (int i = 0; i < 3; ++i) {
        small[i] = cache.Take(40);
        large[i] = cache.Take(400);
    }
    for (int i = 0; i < 3; ++i) {
        cache.Give(small[i], 40, 0);
        cache.Give(large[i], 400, 0);
    }
    for (int i = 2; i >= 0; --i) {
        EXPECT_EQ(cache.Take(400), large[i]);
        EXPECT_EQ(cache.Take(40), small[i]);
    }
    for (int i = 0; i < 3; ++i) {
        cache.Give(small[i], 40, 0);
        cache.Give(large[i], 400, 0);
    }
}

}  // namespace
}  // namespace Mivra
