/*
 * Appends patterned text to a StringBuilder in pieces, gathers it with ToString or CopyTo and
 * compares it with the source. The builder stores text in 512-byte pages behind a page table taken
 * from the heap it is given, so the counters of the fixture's own heap reveal when the table grows
 * and whether memory is given back. Further tests cover a length limit, copying a builder, and
 * builders kept in a growing array.
 */
#include "support/StringBuilder.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Vorn {
namespace {

std::string Pattern(size_t length) {
    std::string text(length, ' ');
    // The 26-letter cycle does not divide 512: the second page starts with 's', so swapped or
    // repeated pages change the text.
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

class StringBuilderTest : public testing::Test {
protected:
    static constexpr char HeapName[] = "StringBuilderTest";
    Memory::Heap heap{HeapName, HeapName + sizeof HeapName - 1, nullptr};
};

TEST_F(StringBuilderTest, NewBuilderGivesTheEmptyText) {
    StringBuilder builder(&heap);
    EXPECT_EQ(builder.ToString(), String());
    EXPECT_EQ(heap.Counters().totalAllocations, 0u);
}

TEST_F(StringBuilderTest, AFullPageStaysCurrentUntilTheNextByte) {
    // The page table grows 2, 3: a third page, and only a third, allocates a second table.
    const std::string text = Pattern(1025);
    StringBuilder builder(&heap);
    builder.Append(text.data(), 512u);
    builder.Append(text.data() + 512, 512u);
    // Opening a third page as soon as the second is full would already give 2 here.
    EXPECT_EQ(heap.Counters().totalAllocations, 1u);
    builder.Append(text.data() + 1024, 1u);
    EXPECT_EQ(heap.Counters().totalAllocations, 2u);
    EXPECT_EQ(builder.Size(), 1025u);
    EXPECT_EQ(std::string(builder.ToString().Data()), text);
}

TEST_F(StringBuilderTest, PiecesOfAnySizeGiveTheSameText) {
    const std::string text = Pattern(3000);
    // One byte, sizes just around a page, and the whole text at once, which spans six pages.
    for (uint32_t piece : {1u, 7u, 511u, 512u, 513u, 3000u}) {
        StringBuilder builder(&heap);
        for (uint32_t at = 0; at < text.size(); at += piece)
            builder.Append(text.data() + at, text.data() + std::min<size_t>(at + piece, text.size()));
        String gathered = builder.ToString();
        EXPECT_EQ(std::string(gathered.Data(), gathered.Size()), text) << piece;
        EXPECT_EQ(builder.ToString(), gathered) << piece;
    }
    EXPECT_EQ(heap.Counters().liveAllocations, 0u);
    EXPECT_EQ(heap.Counters().bytesInUse, 0u);
}

TEST_F(StringBuilderTest, CopyToNeedsRoomForTheWholeText) {
    const std::string text = Pattern(600);
    StringBuilder builder(&heap);
    builder.Append(text.data(), 600u);

    // The '#' filling shows any byte written: a buffer one byte short stays untouched, and in the
    // larger one below the last '#' shows that no NUL is added.
    std::string tooSmall(599, '#');
    builder.CopyTo(tooSmall.data(), 599);
    EXPECT_EQ(tooSmall, std::string(599, '#'));

    std::string exact(601, '#');
    builder.CopyTo(exact.data(), 600);
    EXPECT_EQ(exact, text + "#");
}

TEST_F(StringBuilderTest, CopiesOwnTheirPages) {
    const std::string text = Pattern(700);
    StringBuilder original(&heap);
    original.Append(text.data(), 700u);

    // 700 bytes leave the second page partly filled, so a shared page would let the copy's '!'
    // land in the original's storage.
    StringBuilder copy(original);
    copy.Append("!", 1u);
    EXPECT_EQ(std::string(original.ToString().Data()), text);
    EXPECT_EQ(std::string(copy.ToString().Data()), text + "!");
}

TEST_F(StringBuilderTest, TextPastTheLimitIsRefusedWithoutWrappingTheLength) {
    const std::string text = Pattern(1000);
    StringBuilder limited(&heap, 16, 1000);
    EXPECT_TRUE(limited.Append(text.data(), 999u));
    // 999 + 2 passes 1000. The failure sticks, so TryToString refuses even the 999 bytes that were
    // accepted.
    EXPECT_FALSE(limited.Append(text.data(), 2u)) << "a piece that would pass the limit";
    EXPECT_EQ(limited.Size(), 999u) << "nothing of the refused piece is appended";
    EXPECT_TRUE(limited.Failed());
    String gathered;
    EXPECT_FALSE(limited.TryToString(gathered));
    EXPECT_EQ(gathered, String());

    StringBuilder exact(&heap, 16, 1000);
    EXPECT_TRUE(exact.Append(text.data(), text.data() + text.size()));
    ASSERT_TRUE(exact.TryToString(gathered));
    EXPECT_EQ(std::string(gathered.Data(), gathered.Size()), text);
    EXPECT_FALSE(exact.Failed());

    // A count near 2^32 would wrap a 32-bit length back to a few bytes; it is refused before a
    // byte of it is read.
    StringBuilder unlimited(&heap);
    unlimited.Append(text.data(), 16u);
    // 16 + 0xFFFFFFF0 is 2^32, which wraps to 0 and would pass a plain comparison with a limit.
    EXPECT_FALSE(unlimited.Append(text.data(), 0xFFFFFFF0u));
    EXPECT_EQ(unlimited.Size(), 16u);
    EXPECT_FALSE(String::TryCreate(text.data(), String::MaxSize + 1u, gathered));
}

TEST_F(StringBuilderTest, BuildersSurviveTheGrowthOfAnArray) {
    Array<StringBuilder> stack(&heap);
    for (uint32_t i = 0; i < 10; ++i) {
        // The pointer is used only before the next PushBack, which may move the elements. The text
        // lengths run from 1 to 901, so builders with one page and with two are in the array.
        StringBuilder* builder = stack.PushBack();
        std::string text = Pattern(100 * i + 1);
        builder->Append(text.data(), static_cast<uint32_t>(text.size()));
    }
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(std::string(stack[i]->ToString().Data()), Pattern(100 * i + 1)) << i;
}

}  // namespace
}  // namespace Vorn
