/*
 * Checks two stores that hand out blocks from fixed-size pages and name a block by its offset,
 * which is page number times page size plus the place in the page. PagedArena works with 512-byte
 * pages and records the blocks given a destroy or copy callback; Clear and the destructor run the
 * destroy callbacks, and FitLastPage uses the copy callbacks to move the last page into a smaller
 * one. PagedBuffer takes its page size as a template argument. The order of requests matters,
 * because an offset depends on what was allocated before.
 */
#include "support/PagedArena.hpp"
#include "support/Memory.hpp"
#include "support/PagedBuffer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

namespace Vorn {
namespace {

bool IsZeroFilled(const void* block, uint32_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (uint32_t i = 0; i < size; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

TEST(PagedArenaTest, BlocksAreRoundedToFourAndZeroFilled) {
    PagedArena arena;
    struct Request {
        uint32_t size;
        uint32_t offset;
    };
    // 5 rounds to 8, so the next block starts at 8; 9 rounds to 12 and moves the end from 16 to
    // 28. Size 0 takes no room, so the block after it gets 28 as well and brings the total to 32.
    const Request requests[] = {{5, 0}, {8, 8}, {9, 16}, {0, 28}, {1, 28}};
    for (const Request& request : requests) {
        uint32_t offset = 12345;
        void* block = arena.Allocate(request.size, nullptr, nullptr, &offset);
        EXPECT_EQ(offset, request.offset) << "size " << request.size;
        EXPECT_EQ(block, arena.At(offset));
        EXPECT_TRUE(IsZeroFilled(block, (request.size + 3) / 4 * 4));
    }
    EXPECT_EQ(arena.Total(), 32u);
    EXPECT_EQ(arena.PageCount(), 1u);
    EXPECT_EQ(arena.Records().Size(), 0u);
}

TEST(PagedArenaTest, ABlockThatWouldFillThePageExactlyOpensANewPage) {
    PagedArena arena;
    uint32_t offset = 0;
    // 508 + 4 = 512 equals the page size, and a block must end before that, so the second one goes
    // to 512 and the last four bytes of the first page stay unused.
    arena.Allocate(508, nullptr, nullptr, &offset);
    EXPECT_EQ(offset, 0u);
    unsigned char* block = static_cast<unsigned char*>(arena.Allocate(4, nullptr, nullptr, &offset));
    EXPECT_EQ(offset, 512u);
    EXPECT_EQ(arena.PageCount(), 2u);
    EXPECT_EQ(block, arena.At(512));
    // The first page keeps its place while later pages open.
    unsigned char* first = arena.At(0);
    for (int i = 0; i < 10; ++i) arena.Allocate(400);
    EXPECT_EQ(arena.At(0), first);
}

TEST(PagedArenaTest, RoundedSizesOf512AndMoreAreRefused) {
    struct Case {
        uint32_t size;
        bool accepted;
    };
    // 509 rounds up to 512 and is refused like it. Adding 3 to UINT32_MAX in 32 bits wraps to 2,
    // which would round to 0 and look like an empty block, so the refusal must not rest on the
    // wrapped sum.
    const Case cases[] = {{508, true}, {509, false}, {512, false}, {600, false}, {UINT32_MAX, false}};
    for (const Case& c : cases) {
        PagedArena arena;
        uint32_t offset = 77;
        void* block = arena.Allocate(c.size, [](void*) {}, nullptr, &offset);
        EXPECT_EQ(block != nullptr, c.accepted) << "size " << c.size;
        if (c.accepted) continue;
        EXPECT_EQ(offset, 0u);
        EXPECT_EQ(arena.Total(), 0u);
        EXPECT_EQ(arena.PageCount(), 0u);
        EXPECT_EQ(arena.Records().Size(), 0u);
    }
}

// Blocks that hold pointers start at a multiple of their alignment, also near a page's end.
TEST(PagedArenaTest, AlignedBlocksStartAtMultiplesOfTheirAlignment) {
    PagedArena arena;
    struct Request {
        uint32_t size;
        uint32_t alignment;
        uint32_t offset;
    };
    // The first block ends at 4 and the next moves up to 8; the third ends at 44 and the fourth
    // moves up to 48. The sixth ends at 508, whose next multiple of 8 is 512, so the last block
    // opens the second page.
    const Request requests[] = {{1, 4, 0},     {32, 8, 8},     {4, 4, 40}, {40, 8, 48},
                                {400, 4, 88}, {20, 8, 488}, {4, 8, 512}};
    for (const Request& request : requests) {
        uint32_t offset = 12345;
        void* block = arena.AllocateAligned(request.size, request.alignment, nullptr, nullptr, &offset);
        EXPECT_EQ(offset, request.offset) << "size " << request.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % request.alignment, 0u);
        EXPECT_TRUE(IsZeroFilled(block, request.size));
    }
    EXPECT_EQ(arena.PageCount(), 2u);
}

// The callbacks are plain functions without a context argument, so they report through this shared
// list; a test empties it before use.
std::vector<int> destroyedBlocks;

void RecordDestroyed(void* block) { destroyedBlocks.push_back(*static_cast<int*>(block)); }
void CopyInt(void* destination, const void* source) { *static_cast<int*>(destination) = *static_cast<const int*>(source); }

TEST(PagedArenaTest, ClearDestroysRecordedBlocksInAllocationOrder) {
    destroyedBlocks.clear();
    Memory::Heap* global = Memory::GetGlobalHeap();
    uint32_t bytesBefore = global->Counters().bytesInUse;
    {
        PagedArena arena;
        const struct {
            int value;
            PagedArena::DestroyCallback destroy;
            PagedArena::CopyCallback copy;
        } blocks[] = {{1, RecordDestroyed, nullptr}, {2, nullptr, CopyInt}, {3, nullptr, nullptr},
                      {4, RecordDestroyed, CopyInt}, {5, RecordDestroyed, nullptr}};
        for (const auto& b : blocks) *static_cast<int*>(arena.Allocate(sizeof(int), b.destroy, b.copy)) = b.value;
        // A large block opens a second page, where the last block lies too.
        arena.Allocate(500);
        *static_cast<int*>(arena.Allocate(sizeof(int), RecordDestroyed)) = 6;

        // Block 3 has no callback and so no record, which makes block 6 the fifth. The five ints
        // end at 20 and 20 + 500 passes 512, so the large block starts at 512 and block 6 at 512 +
        // 500 = 1012.
        ASSERT_EQ(arena.Records().Size(), 5u);
        EXPECT_EQ(arena.Records()[1]->copy, CopyInt);
        EXPECT_EQ(arena.Records()[4]->offset, 1012u);

        arena.Clear();
        // Block 2 is recorded but has only a copy callback, so it is missing here.
        EXPECT_EQ(destroyedBlocks, (std::vector<int>{1, 4, 5, 6}));
        EXPECT_EQ(arena.Records().Size(), 0u);
        EXPECT_EQ(arena.PageCount(), 0u);
        EXPECT_EQ(arena.Total(), 0u);

        uint32_t offset = 1;
        *static_cast<int*>(arena.Allocate(sizeof(int), RecordDestroyed, nullptr, &offset)) = 7;
        EXPECT_EQ(offset, 0u);
    }
    // The destructor clears too, and gives the record and page tables back.
    EXPECT_EQ(destroyedBlocks, (std::vector<int>{1, 4, 5, 6, 7}));
    EXPECT_EQ(global->Counters().bytesInUse, bytesBefore);
}

// A counted value whose copies and destructions the test follows.
struct Counted {
    // Values alive: the callbacks below adjust it, and the test adds 1 by hand for the value it
    // writes straight into a block.
    static int Live;
    int Value;
};
int Counted::Live = 0;

void CopyCounted(void* destination, const void* source) {
    // The destination is raw page memory, so the value is constructed there rather than assigned.
    new (destination) Counted(*static_cast<const Counted*>(source));
    ++Counted::Live;
}
void DestroyCounted(void*) { --Counted::Live; }

TEST(PagedArenaTest, FittingTheLastPageKeepsOffsetsAndValuesAndClosesThePage) {
    Counted::Live = 0;
    {
        PagedArena arena;
        arena.Allocate(500);
        // Opens the second page, which the blocks below share.
        arena.Allocate(16);
        // The second page holds 16 bytes at 512, the int at 528, the counted value at 536 after
        // alignment and the flag at 540. CopyInt moves four bytes for the one-byte flag, which
        // fits because its block is rounded to four.
        uint32_t plain = 0, counted = 0, flag = 0;
        *static_cast<int*>(arena.Allocate(sizeof(int), nullptr, nullptr, &plain)) = 41;
        auto* value = static_cast<Counted*>(arena.AllocateAligned(sizeof(Counted), 8, DestroyCounted, CopyCounted, &counted));
        value->Value = 42;
        ++Counted::Live;
        *static_cast<unsigned char*>(arena.Allocate(1, nullptr, CopyInt, &flag)) = 1;
        unsigned char* firstPage = arena.At(0);

        arena.FitLastPage();
        EXPECT_EQ(arena.At(0), firstPage) << "only the last page moves";
        EXPECT_EQ(*reinterpret_cast<int*>(arena.At(plain)), 41);
        EXPECT_EQ(reinterpret_cast<Counted*>(arena.At(counted))->Value, 42);
        EXPECT_EQ(*arena.At(flag), 1);
        EXPECT_EQ(Counted::Live, 1) << "the old value is destroyed once copied";
        EXPECT_EQ(arena.PageCount(), 2u);

        uint32_t later = 0;
        arena.Allocate(4, nullptr, nullptr, &later);
        EXPECT_EQ(later, 1024u) << "a fitted page takes no more blocks";
        // This call is for the third page; the second one, already fitted, keeps its values.
        arena.FitLastPage();
        EXPECT_EQ(reinterpret_cast<Counted*>(arena.At(counted))->Value, 42);
    }
    EXPECT_EQ(Counted::Live, 0);
}

TEST(PagedArenaTest, APageWithABlockThatCannotBeCopiedStaysWhereItIs) {
    destroyedBlocks.clear();
    {
        PagedArena arena;
        uint32_t offset = 0;
        *static_cast<int*>(arena.Allocate(sizeof(int), RecordDestroyed, nullptr, &offset)) = 9;
        unsigned char* page = arena.At(0);
        // The block has a destroy callback but no copy callback, so its value cannot be moved and
        // the call changes nothing.
        arena.FitLastPage();
        EXPECT_EQ(arena.At(0), page);
        EXPECT_TRUE(destroyedBlocks.empty());
        arena.Allocate(4, nullptr, nullptr, &offset);
        EXPECT_EQ(offset, 4u) << "the page that was not fitted takes blocks still";
    }
    EXPECT_EQ(destroyedBlocks, std::vector<int>{9});
}

TEST(PagedArenaTest, AFittedPageIsCountedOnTheArenasHeapUntilTheArenaIsCleared) {
    const char name[] = "Pages";
    Memory::Heap heap(name, name + sizeof name - 1, nullptr);
    {
        PagedArena arena(&heap);
        *static_cast<int*>(arena.Allocate(sizeof(int))) = 7;
        arena.Allocate(8);
        const uint32_t tables = heap.Counters().bytesInUse;
        arena.FitLastPage();
        EXPECT_EQ(heap.Counters().bytesInUse, tables + 12) << "the page takes just its blocks' bytes";
        EXPECT_EQ(*reinterpret_cast<int*>(arena.At(0)), 7);
        arena.Clear();
        // Clear gives back the fitted page but keeps the tables, which go with the arena's
        // destructor.
        EXPECT_EQ(heap.Counters().bytesInUse, tables);
    }
    EXPECT_EQ(heap.Counters().liveAllocations, 0u);
}

TEST(PagedBufferTest, BlocksFillPagesAndNeverCrossThem) {
    struct Case {
        uint32_t first;
        uint32_t second;
        uint32_t secondOffset;
    };
    // A block must end before byte 1024: 1000 + 23 = 1023 stays on the page, 1000 + 24 = 1024 does
    // not. There is no rounding here, so a block after a single byte starts at offset 1.
    const Case cases[] = {{1000, 23, 1000}, {1000, 24, 1024}, {1, 1023, 1024}, {1, 1022, 1}, {0, 1023, 0}};
    for (const Case& c : cases) {
        PagedBuffer<1024> buffer;
        buffer.NewPage();
        uint32_t offset = 99;
        buffer.Allocate(c.first, &offset);
        EXPECT_EQ(offset, 0u);
        void* block = buffer.Allocate(c.second, &offset);
        EXPECT_EQ(offset, c.secondOffset) << c.first << " then " << c.second;
        EXPECT_EQ(block, buffer.At(offset));
    }
}

TEST(PagedBufferTest, SizesOfAPageOrMoreAreRefusedInsteadOfOpeningPagesForever) {
    // Even an empty page has no room for 1024 bytes by that rule, so opening another page could
    // never help.
    for (uint32_t size : {1024u, 5000u}) {
        PagedBuffer<1024> buffer;
        buffer.NewPage();
        uint32_t offset = 99;
        EXPECT_EQ(buffer.Allocate(size, &offset), nullptr);
        EXPECT_EQ(offset, 0u);
        EXPECT_EQ(buffer.PageCount(), 1u);
    }
}

TEST(PagedBufferTest, AllocateWithoutAPageOpensOne) {
    PagedBuffer<512> buffer;
    uint32_t offset = 99;
    void* block = buffer.Allocate(16, &offset);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(buffer.PageCount(), 1u);
    EXPECT_EQ(block, buffer.At(0));
    EXPECT_EQ(buffer.Total(), 0u);
}

}  // namespace
}  // namespace Vorn
