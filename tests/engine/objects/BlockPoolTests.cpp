/*
 * Checks the fixed-size block allocator and the registry that keeps such pools by number, plus one
 * for entities. A pool takes its blocks from a free list, adds a page when the list is empty and
 * throws once its page limit is reached. The registry tests reach the same allocator through free
 * functions, whose pools are global and last until DestroyPools.
 */
#include "engine/objects/BlockPool.hpp"
#include "engine/objects/OAException.hpp"
#include "engine/objects/PoolRegistry.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

TEST(BlockPool, MakesItsFirstPageAtOnceAndAnotherWhenTheFreeListRunsDry) {
    BlockPool pool(48, {500});
    EXPECT_EQ(pool.GetStatistics().pagesInUse, 1u);
    EXPECT_EQ(pool.GetStatistics().freeObjects, 500u);

    for (int i = 0; i < 500; ++i) {
        pool.Allocate();
    }
    EXPECT_EQ(pool.GetStatistics().pagesInUse, 1u);
    // The 501st block forces a second page of 500: 1000 blocks less 501 in use leaves 499 free.
    pool.Allocate();

    const BlockPool::Statistics& statistics = pool.GetStatistics();
    EXPECT_EQ(statistics.pagesInUse, 2u);
    EXPECT_EQ(statistics.freeObjects, 499u);
    EXPECT_EQ(statistics.objectsInUse, 501u);
    EXPECT_EQ(statistics.mostObjectsInUse, 501u);
    EXPECT_EQ(statistics.allocations, 501u);
}

TEST(BlockPool, ReusesBlocksLastInFirstOut) {
    BlockPool pool(24, {4});
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    // A new page hands out its blocks from the last one down, each aligned for any object.
    EXPECT_GT(first, second);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % alignof(std::max_align_t), 0u);

    pool.Free(first);
    pool.Free(second);
    // Freeing null is ignored and not counted, so deallocations stays at 2 below.
    pool.Free(nullptr);
    // The block freed last comes back first. Taking both again brings the use back to 2, so the
    // recorded peak does not rise.
    EXPECT_EQ(pool.Allocate(), second);
    EXPECT_EQ(pool.Allocate(), first);
    EXPECT_EQ(pool.GetStatistics().deallocations, 2u);
    EXPECT_EQ(pool.GetStatistics().mostObjectsInUse, 2u);
}

TEST(BlockPool, ThrowsWhenItsPageLimitIsReachedAndServesFreedBlocksAgain) {
    // Two blocks per page and at most one page, so the third allocation has nowhere to come from.
    BlockPool pool(16, {2, 1});
    void* block = pool.Allocate();
    pool.Allocate();

    try {
        pool.Allocate();
        FAIL() << "an exhausted pool handed out a block";
    } catch (const OAException& exception) {
        EXPECT_EQ(exception.GetCode(), OAException::NoMorePages);
        EXPECT_EQ(std::string(exception.what()), " Allocate: No more pages available.");
    }
    EXPECT_EQ(pool.GetStatistics().pagesInUse, 1u);

    // The failed allocation must leave the pool usable: a freed block is served again without a
    // new page.
    pool.Free(block);
    EXPECT_EQ(pool.Allocate(), block);
}

TEST(PoolRegistry, ServesOnlyThePoolsThatExist) {
    CreatePool(0, 64);
    CreateEntityPool(128);

    EXPECT_EQ(AllocateFromPool(2), nullptr);
    void* transformBlock = AllocateFromPool(0);
    ASSERT_NE(transformBlock, nullptr);
    FreeToPool(2, transformBlock);  // no pool 2: nothing happens
    FreeToPool(0, transformBlock);
    EXPECT_EQ(AllocateFromPool(0), transformBlock);
    EXPECT_NE(AllocateEntity(), nullptr);

    // Once the pools are gone, allocating returns null just as for a pool that never existed.
    DestroyPools();
    EXPECT_EQ(AllocateFromPool(0), nullptr);
    EXPECT_EQ(AllocateEntity(), nullptr);
}

}  // namespace
