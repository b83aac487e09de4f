#include "platform/os/PageMemory.hpp"
#include "support/Array.hpp"
#include "support/BlockArena.hpp"
#include "support/Memory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace Vorn {
namespace {

TEST(BlockArenaTest, BlocksAreAlignedApartAndOutgrowTheirBlocks) {
    Memory::Heap* global = Memory::GetGlobalHeap();
    uint32_t bytesBefore = global->Counters().bytesInUse;
    {
        BlockArena arena;
        struct Request {
            size_t size;
            size_t alignment;
        };
        // Small and large requests mixed, one larger than any block the arena opens by itself.
        const Request requests[] = {{1, 1}, {24, 8}, {3, 4}, {48, 16}, {5000, 8}, {1, 8}, {200000, 16}, {7, 2}};
        std::vector<std::pair<unsigned char*, size_t>> blocks;
        for (int round = 0; round < 20; ++round) {
            for (const Request& request : requests) {
                auto* block = static_cast<unsigned char*>(arena.Allocate(request.size, request.alignment));
                ASSERT_NE(block, nullptr);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % request.alignment, 0u);
                std::memset(block, round, request.size);
                blocks.emplace_back(block, request.size);
            }
        }
        // No block was handed out twice: each keeps what was written into it.
        for (size_t i = 0; i < blocks.size(); ++i) {
            auto expected = static_cast<unsigned char>(i / std::size(requests));
            EXPECT_EQ(blocks[i].first[0], expected);
            EXPECT_EQ(blocks[i].first[blocks[i].second - 1], expected);
        }
        EXPECT_GT(global->Counters().bytesInUse, bytesBefore);
    }
    EXPECT_EQ(global->Counters().bytesInUse, bytesBefore);
}

// Fills the arena with pieces of 1000 bytes up to 12 MB, and checks each block that it opens
// on the heap "Global": small blocks while it holds less than 4 MB, one huge page each after
// that, starting a huge page. Answers the huge blocks' first bytes.
std::set<uintptr_t> FillLargeArena(BlockArena& arena) {
    constexpr size_t Piece = 1000;
    Memory::Heap* global = Memory::GetGlobalHeap();
    std::set<uintptr_t> hugeBlocks;
    size_t held = 0;
    for (size_t filled = 0; filled < 6 * Platform::HugePageSize; filled += Piece) {
        const uint32_t before = global->Counters().bytesInUse;
        auto* piece = static_cast<unsigned char*>(arena.Allocate(Piece, 8));
        EXPECT_NE(piece, nullptr);
        std::memset(piece, 1, Piece);
        const size_t opened = global->Counters().bytesInUse - before;
        if (opened == 0) continue;
        if (held < 2 * Platform::HugePageSize) {
            EXPECT_LE(opened, 64u * 1024);
        } else {
            EXPECT_EQ(opened, Platform::HugePageSize);
            const uintptr_t start = reinterpret_cast<uintptr_t>(piece) & ~(Platform::HugePageSize - 1);
            EXPECT_LT(reinterpret_cast<uintptr_t>(piece) - start, 64u);
            hugeBlocks.insert(start);
        }
        held += opened;
    }
    return hugeBlocks;
}

TEST(BlockArenaTest, ALargeArenaGoesOnInHugeBlocksThatTheNextArenaReuses) {
    Memory::Heap* global = Memory::GetGlobalHeap();
    const uint32_t bytesBefore = global->Counters().bytesInUse;
    std::set<uintptr_t> firstBlocks;
    {
        BlockArena arena;
        firstBlocks = FillLargeArena(arena);
        EXPECT_GE(firstBlocks.size(), 4u);
        // A piece larger than a huge block gets whole huge pages of its own.
        const uint32_t before = global->Counters().bytesInUse;
        auto* large = static_cast<unsigned char*>(arena.Allocate(5 * 1024 * 1024, 16));
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(global->Counters().bytesInUse - before, 3 * Platform::HugePageSize);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 16, 0u);
        std::memset(large, 2, 5 * 1024 * 1024);
    }
    EXPECT_EQ(global->Counters().bytesInUse, bytesBefore);
    {
        BlockArena arena;
        EXPECT_EQ(FillLargeArena(arena), firstBlocks);
    }
    EXPECT_EQ(global->Counters().bytesInUse, bytesBefore);
}

TEST(BlockArenaTest, AHeapOverAnArenaCountsButFreesNothingUntilTheArenaGoes) {
    BlockArena arena;
    const char name[] = "Objects";
    Memory::Heap heap(name, name + sizeof name - 1, nullptr, &arena);
    Array<uint64_t> numbers(&heap);
    for (uint64_t i = 0; i < 1000; ++i) numbers.PushBack(i * 3);
    const uint64_t* first = numbers.begin();
    EXPECT_EQ(heap.Counters().liveAllocations, 1u);
    EXPECT_EQ(heap.Counters().bytesInUse, numbers.Capacity() * sizeof(uint64_t));
    for (uint64_t i = 0; i < 1000; ++i) EXPECT_EQ(*numbers[static_cast<uint32_t>(i)], i * 3);

    const uint32_t peak = heap.Counters().peak;
    const uint32_t grownBytes = heap.Counters().bytesInUse;
    EXPECT_GT(peak, grownBytes) << "each growth counted the old and the new block at once";

    numbers.SetCapacity(numbers.Size());
    EXPECT_EQ(heap.Counters().liveAllocations, 1u);
    EXPECT_EQ(heap.Counters().bytesInUse, 1000 * sizeof(uint64_t));
    EXPECT_EQ(heap.Counters().peak, std::max<uint32_t>(peak, grownBytes + 1000 * sizeof(uint64_t)));
    // The block that the array left is still the arena's, and still readable.
    EXPECT_EQ(first[999], 999u * 3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(numbers.begin()) % alignof(uint64_t), 0u);
}

}  // namespace
}  // namespace Vorn
