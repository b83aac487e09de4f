#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
        void* first = AllocateNodeMemory(40, NodeMemoryKind::Page);
        void* second = AllocateNodeMemory(40, NodeMemoryKind::Page);
        EXPECT_NE(first, second);
        FreeNodeMemory(first, 40);
        EXPECT_NE(AllocateNodeMemory(48, NodeMemoryKind::Page), first);
        EXPECT_EQ(AllocateNodeMemory(40, NodeMemoryKind::Page), first);
        // Larger than a block: a block of its own.
        void* large = AllocateNodeMemory(100000, NodeMemoryKind::Page);
        FreeNodeMemory(large, 100000);
        // Larger than a huge page: whole huge pages of its own, usable to the last byte.
        constexpr size_t huge = 3 * 1024 * 1024 + 8;
        auto* bytes = static_cast<char*>(AllocateNodeMemory(huge, NodeMemoryKind::Page));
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
        fromArena = AllocateNodeMemory(40, NodeMemoryKind::Page);
    }
    uint32_t before = GlobalBytesInUse();
    void* fromHeap = AllocateNodeMemory(40, NodeMemoryKind::Page);
    EXPECT_GT(GlobalBytesInUse(), before);
    FreeNodeMemory(fromHeap, 40);
    FreeNodeMemory(fromArena, 40);
    EXPECT_EQ(GlobalBytesInUse(), before);
    NodeArena::Scope scope(arena);
    EXPECT_EQ(AllocateNodeMemory(40, NodeMemoryKind::Page), fromArena);
}

TEST(NodeArenaTest, OnceReuseStopsMemoryGivenBackIsNotHandedOutAgain) {
    NodeArena arena;
    NodeArena::Scope scope(arena);
    void* first = AllocateNodeMemory(40, NodeMemoryKind::Page);
    EXPECT_EQ(ArenaOf(first), &arena);
    arena.StopReuse();
    FreeNodeMemory(first, 40);
    EXPECT_NE(AllocateNodeMemory(40, NodeMemoryKind::Page), first);
}

// The sweep reads every piece of every block in the order of their addresses, and reports the
// nodes and syntax types still handed out: not list pages, not memory given back, and not the
// bytes after a piece too large for its header to record its size, which is alone in its block.
TEST(NodeArenaTest, TheSweepFindsTheNodesAndTypesStillHandedOutInTheOrderOfTheirMemory) {
    NodeArena arena;
    std::vector<void*> expected;
    {
        NodeArena::Scope scope(arena);
        expected.push_back(AllocateNodeMemory(40, NodeMemoryKind::Node));
        AllocateNodeMemory(32, NodeMemoryKind::Page);
        void* givenBack = AllocateNodeMemory(56, NodeMemoryKind::Type);
        expected.push_back(AllocateNodeMemory(56, NodeMemoryKind::Type));
        FreeNodeMemory(givenBack, 56);
        // Far more than fits in the first block, so that the sweep goes from block to block.
        for (int i = 0; i < 2000; ++i) expected.push_back(AllocateNodeMemory(100, NodeMemoryKind::Node));
        constexpr size_t unrecorded = 600 * 1024;
        FreeNodeMemory(AllocateNodeMemory(unrecorded, NodeMemoryKind::Node), unrecorded);
        AllocateNodeMemory(unrecorded, NodeMemoryKind::Page);
        expected.push_back(AllocateNodeMemory(24, NodeMemoryKind::Node));
    }
    std::vector<void*> swept;
    std::vector<NodeMemoryKind> kinds;
    arena.ForEachLive([&](NodeMemoryKind kind, void* memory, NodeArena::Span block) {
        EXPECT_TRUE(block.Holds(memory));
        swept.push_back(memory);
        kinds.push_back(kind);
    });
    EXPECT_EQ(swept, expected);
    EXPECT_EQ(kinds[1], NodeMemoryKind::Type);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), NodeMemoryKind::Node), static_cast<ptrdiff_t>(expected.size() - 1));
}

}  // namespace
}  // namespace Mivra
