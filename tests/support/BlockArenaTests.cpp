#include "support/Array.hpp"
#include "support/BlockArena.hpp"
#include "support/Memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

    numbers.SetCapacity(numbers.Size());
    EXPECT_EQ(heap.Counters().liveAllocations, 1u);
    EXPECT_EQ(heap.Counters().bytesInUse, 1000 * sizeof(uint64_t));
    // The block that the array left is still the arena's, and still readable.
    EXPECT_EQ(first[999], 999u * 3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(numbers.begin()) % alignof(uint64_t), 0u);
}

}  // namespace
}  // namespace Vorn
