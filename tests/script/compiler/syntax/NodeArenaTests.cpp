#include <gtest/gtest.h>

#include <cstring>

#include "script/compiler/syntax/NodeArena.hpp"
#include "support/Memory.hpp"

namespace Mivra {
namespace {

uint32_t GlobalBytesInUse() { return Vorn::Memory::GetGlobalHeap()->Counters().bytesInUse; }

TEST(NodeArenaTest, MemoryGivenBackServesTheNextRequestOfItsSizeAndTheArenaFreesEverything) {
    uint32_t before = GlobalBytesInUse();
    {
        NodeArena arena;
        NodeArena::Scope scope(arena);
        EXPECT_EQ(NodeArena::Current(), &arena);
        void* first = AllocateNodeMemory(40);
        void* second = AllocateNodeMemory(40);
        EXPECT_NE(first, second);
        FreeNodeMemory(first, 40);
        EXPECT_NE(AllocateNodeMemory(48), first);
        EXPECT_EQ(AllocateNodeMemory(40), first);
        // Larger than a block: a block of its own.
        void* large = AllocateNodeMemory(100000);
        FreeNodeMemory(large, 100000);
        // Larger than a huge page: whole huge pages of its own, usable to the last byte.
        constexpr size_t huge = 3 * 1024 * 1024 + 8;
        auto* bytes = static_cast<char*>(AllocateNodeMemory(huge));
        std::memset(bytes, 1, huge);
        FreeNodeMemory(bytes, huge);
        EXPECT_GT(GlobalBytesInUse(), before);
    }
    EXPECT_EQ(NodeArena::Current(), nullptr);
    EXPECT_EQ(GlobalBytesInUse(), before);
}

TEST(NodeArenaTest, WithNoScopeOpenMemoryComesFromTheHeapAndEachGoesBackWhereItCameFrom) {
    NodeArena arena;
    void* fromArena = nullptr;
    {
        NodeArena::Scope scope(arena);
        fromArena = AllocateNodeMemory(40);
    }
    uint32_t before = GlobalBytesInUse();
    void* fromHeap = AllocateNodeMemory(40);
    EXPECT_GT(GlobalBytesInUse(), before);
    FreeNodeMemory(fromHeap, 40);
    FreeNodeMemory(fromArena, 40);
    EXPECT_EQ(GlobalBytesInUse(), before);
    NodeArena::Scope scope(arena);
    EXPECT_EQ(AllocateNodeMemory(40), fromArena);
}

TEST(NodeArenaTest, OnceReuseStopsMemoryGivenBackIsNotHandedOutAgain) {
    NodeArena arena;
    NodeArena::Scope scope(arena);
    void* first = AllocateNodeMemory(40);
    EXPECT_EQ(ArenaOf(first), &arena);
    arena.StopReuse();
    FreeNodeMemory(first, 40);
    EXPECT_NE(AllocateNodeMemory(40), first);
}

}  // namespace
}  // namespace Mivra
