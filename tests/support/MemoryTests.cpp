/*
 * Checks the bookkeeping of the heaps, the tree they are linked into and the debug printing that
 * sends formatted text to registered printers. A heap counts blocks and bytes as they are taken
 * and given back, with the caller passing the size again on return, and SumStatistics adds these
 * counters over a node and its descendants. Tests of shared state either compare against an
 * earlier snapshot or undo what they registered.
 */
#include "support/BlockArena.hpp"
#include "support/DebugPrint.hpp"
#include "support/Memory.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

using Memory::Heap;
using Memory::Statistics;

// A heap takes its name as a begin and end pointer. Returning the constructor call directly builds
// the heap in the caller's variable, so its address is final from the start.
Heap MakeHeap(const char* name, Memory::Graph* parent = nullptr) {
    return Heap(name, name + std::strlen(name), parent);
}

// The peak is reached with both blocks held, 100 + 50 = 150, and stays there when memory is
// returned. The total number of allocations doesn't go down either.
TEST(MemoryTest, HeapCountsBlocksBytesAndPeak) {
    Heap heap = MakeHeap("Counting");
    void* first = heap.Allocate(100);
    void* second = heap.Allocate(50);
    heap.Deallocate(first, 100);
    Statistics counters = heap.Counters();
    EXPECT_EQ(counters.totalAllocations, 2u);
    EXPECT_EQ(counters.liveAllocations, 1u);
    EXPECT_EQ(counters.bytesInUse, 50u);
    EXPECT_EQ(counters.peak, 150u);

    heap.Deallocate(second, 50);
    counters = heap.Counters();
    EXPECT_EQ(counters.totalAllocations, 2u);
    EXPECT_EQ(counters.liveAllocations, 0u);
    EXPECT_EQ(counters.bytesInUse, 0u);
    EXPECT_EQ(counters.peak, 150u);
}

// A zero-filled block and a reallocated one are counted as any block taken and given back,
// on a heap of its own and on one whose blocks come from an arena; a reallocated block keeps
// the bytes that both sizes hold.
TEST(MemoryTest, ZeroedAndReallocatedBlocksAreCountedAsAnyOther) {
    // Declared before the heap that draws on it, so it is destroyed after that heap.
    BlockArena arena;
    Heap plain = MakeHeap("Plain");
    Heap onArena("OnArena", "OnArena" + 7, nullptr, &arena);
    for (Heap* heap : {&plain, &onArena}) {
        auto* zeroed = static_cast<unsigned char*>(heap->AllocateZeroed(64));
        ASSERT_NE(zeroed, nullptr);
        bool allZero = true;
        for (int i = 0; i < 64; ++i) allZero = allZero && zeroed[i] == 0;
        EXPECT_TRUE(allZero);
        // Gives each byte its own index as value, so that a lost or shifted byte shows after
        // reallocation.
        for (int i = 0; i < 64; ++i) zeroed[i] = static_cast<unsigned char>(i);

        auto* grown = static_cast<unsigned char*>(heap->Reallocate(zeroed, 64, 4096));
        ASSERT_NE(grown, nullptr);
        bool kept = true;
        for (int i = 0; i < 64; ++i) kept = kept && grown[i] == i;
        EXPECT_TRUE(kept);
        Statistics counters = heap->Counters();
        EXPECT_EQ(counters.totalAllocations, 2u);
        EXPECT_EQ(counters.liveAllocations, 1u);
        EXPECT_EQ(counters.bytesInUse, 4096u);
        // Reallocation counts as taking the new block before giving back the old one, so the peak
        // is 4160 although only 4096 bytes remain in use.
        EXPECT_EQ(counters.peak, 64u + 4096u) << "both blocks counted at once, as a copy would be";

        auto* shrunk = static_cast<unsigned char*>(heap->Reallocate(grown, 4096, 32));
        ASSERT_NE(shrunk, nullptr);
        // Byte 31 is the last one that the shrunk block still holds, and it has come through both
        // reallocations.
        EXPECT_EQ(shrunk[31], 31);
        heap->Deallocate(shrunk, 32);
        counters = heap->Counters();
        EXPECT_EQ(counters.totalAllocations, 3u);
        EXPECT_EQ(counters.liveAllocations, 0u);
        EXPECT_EQ(counters.bytesInUse, 0u);
    }
}

TEST(MemoryTest, NamesAreCutTo31Characters) {
    const std::string forty(40, 'n');
    Heap longName = MakeHeap(forty.c_str());
    EXPECT_EQ(longName.NameLength(), 31u);
    // Building a string from Name() also shows that the cut name is terminated right after its 31
    // characters.
    EXPECT_EQ(std::string(longName.Name()), forty.substr(0, 31));

    Heap shortName = MakeHeap("Short");
    EXPECT_EQ(shortName.NameLength(), 5u);
    EXPECT_STREQ(shortName.Name(), "Short");
}

TEST(MemoryTest, GraphHoldsRootStaticAndGlobal) {
    Memory::Root* root = Memory::GetRoot();
    EXPECT_STREQ(root->Name(), "Root");
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_STREQ(Memory::GetStaticHeap()->Name(), "Static");
    EXPECT_EQ(Memory::GetStaticHeap()->Parent(), root);
    EXPECT_STREQ(Memory::GetGlobalHeap()->Name(), "Global");
    EXPECT_EQ(Memory::GetGlobalHeap()->Parent(), root);
    // Calling this when the graph already exists must not build a second one, so the root keeps
    // its address.
    Memory::EnsureMemoryGraph();
    EXPECT_EQ(Memory::GetRoot(), root);
}

// Linked graph nodes are never destroyed, as in the program's own graph, so these live in
// static storage built once.
constexpr char testRootName[] = "Test";

// The members are initialized in the order declared, and each heap needs the address of its
// parent, so the root must come first and the parent before the child. The sibling hangs directly
// under the root, outside the parent's branch.
struct TestGraph {
    Memory::Root root{testRootName, testRootName + 4};
    Heap parent = MakeHeap("Parent", &root);
    Heap child = MakeHeap("Child", &parent);
    Heap sibling = MakeHeap("Sibling", &root);
};

TestGraph& GetTestGraph() {
    alignas(TestGraph) static unsigned char storage[sizeof(TestGraph)];
    // The static pointer makes the construction happen once, on the first call. Since the object
    // is placed in raw storage, no destructor runs for it at exit.
    static TestGraph* graph = new (storage) TestGraph;
    return *graph;
}

TEST(MemoryTest, SumStatisticsAddsTheWholeSubtree) {
    TestGraph& graph = GetTestGraph();
    // Needed for the total alone, which keeps growing if the test is run again in one process. The
    // live counters are compared directly, because the test returns its blocks at the end.
    Statistics before;
    graph.root.SumStatistics(before);
    std::pair<Heap*, uint32_t> blocks[] = {{&graph.parent, 10}, {&graph.child, 20}, {&graph.sibling, 40}};
    std::vector<void*> pointers;
    for (auto [heap, size] : blocks) pointers.push_back(heap->Allocate(size));
    // Returning the child's block lets usage and peak differ: 10 + 40 = 50 bytes stay in use,
    // while the peaks still add up to 10 + 20 + 40 = 70.
    graph.child.Deallocate(pointers[1], 20);

    Statistics all;
    graph.root.SumStatistics(all);
    EXPECT_EQ(all.totalAllocations - before.totalAllocations, 3u);
    EXPECT_EQ(all.liveAllocations, 2u);
    EXPECT_EQ(all.bytesInUse, 50u);
    EXPECT_EQ(all.peak, 70u);  // peaks add up like the other counters

    // The parent's branch covers itself and the child but not the sibling, hence 10 bytes in use
    // and a peak of 10 + 20 = 30.
    Statistics branch;
    graph.parent.SumStatistics(branch);
    EXPECT_EQ(branch.bytesInUse, 10u);
    EXPECT_EQ(branch.peak, 30u);

    // Leaves the shared graph with nothing in use, which the direct comparisons above count on.
    graph.parent.Deallocate(pointers[0], 10);
    graph.sibling.Deallocate(pointers[2], 40);
}

TEST(MemoryTest, SumStatisticsOfTheRootIncludesGlobal) {
    Statistics before;
    Memory::GetRoot()->SumStatistics(before);
    Heap* global = Memory::GetGlobalHeap();
    void* block = global->Allocate(64);
    Statistics during;
    // Summed while the block is still held; afterwards the 64 bytes would be gone from the
    // counters.
    Memory::GetRoot()->SumStatistics(during);
    global->Deallocate(block, 64);

    EXPECT_EQ(during.totalAllocations, before.totalAllocations + 1);
    EXPECT_EQ(during.liveAllocations, before.liveAllocations + 1);
    EXPECT_EQ(during.bytesInUse, before.bytesInUse + 64);
}

struct RecordingPrinter : DebugPrinter {
    std::vector<std::pair<uint32_t, std::string>> received;
    // Copies the text into a string, so the record doesn't depend on how long the caller's buffer
    // lasts.
    void Print(uint32_t channel, const char* text) override { received.emplace_back(channel, text); }
};

// Registers printers for one test and takes them out again.
class DebugPrintTest : public ::testing::Test {
protected:
    // Appends to a list shared by the whole program. The count tells TearDown how many entries to
    // take off the end, so other code must not leave printers behind these.
    void Register(DebugPrinter* printer) {
        GetDebugPrinterList().PushBack(printer);
        ++registered;
    }
    void TearDown() override {
        while (registered-- > 0) GetDebugPrinterList().PopBack();
    }

    // GoogleTest builds a new fixture for each test, so every count starts at zero.
    int registered = 0;
};

TEST_F(DebugPrintTest, WithoutPrinterNothingIsOutput) {
    // A printer left registered by other code would receive the text and make the check below
    // meaningless, so the test stops here in that case.
    ASSERT_EQ(GetDebugPrinterList().Size(), 0u);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    DebugPrint(1, "%s Windows Error: %s", "CreateThread", "The handle is invalid.");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DebugPrintTest, EveryPrinterReceivesTheFormattedTextInOrder) {
    RecordingPrinter first;
    RecordingPrinter second;
    Register(&first);
    Register(&second);
    // Together with the closing bar the text has 5001 characters. The bar at the end proves that
    // long output arrives whole.
    const std::string longText(5000, 'x');

    DebugPrint(1, "%s Windows Error: %d", "WaitForSingleObject", 6);
    DebugPrint(1, "%s|", longText.c_str());

    using Received = std::vector<std::pair<uint32_t, std::string>>;
    const Received expected = {{1, "WaitForSingleObject Windows Error: 6"}, {1, longText + "|"}};
    EXPECT_EQ(first.received, expected);
    EXPECT_EQ(second.received, expected);
}

TEST_F(DebugPrintTest, TextThatCannotBeFormattedReachesNoPrinter) {
    RecordingPrinter printer;
    Register(&printer);
    // A character outside ASCII has no multibyte form in the "C" locale.
    const wchar_t unconvertible[] = {wchar_t(0xE9), 0};
    DebugPrint(1, "%ls", unconvertible);
    // An empty record means that Print was not called at all; even an empty text would have left
    // an entry.
    EXPECT_TRUE(printer.received.empty());
}

}  // namespace
}  // namespace Vorn
