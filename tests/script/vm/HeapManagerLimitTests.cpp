/*
 * Checks how the heap manager numbers objects and what it does when memory runs out. The id test
 * moves the manager's counter to the sign boundary, then compares the two data words of handles as
 * a slot is freed and reused. The two death tests run their statement in a child process whose
 * allocations are capped, and report the outcome through the exit code, because a failed
 * expectation inside the child would not reach the parent.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "../types/TypeStore.hpp"
#include "HeapObjects.hpp"
#include "support/DebugPrint.hpp"

namespace Mivra {

// Sets the private id counter directly, so a test reaches the sign boundary without making about
// two thousand million objects first.
struct HeapManagerProbe {
    static void StartIdsAt(HeapManager& manager, uint32_t id) { manager.nextUniqueId = id; }
};

namespace {

// Only the address of this byte matters: it gives the heap managers a non-null state pointer, and
// there is no ExecutableState behind it to read.
char stateStandIn;
ExecutableState* const someState = reinterpret_cast<ExecutableState*>(&stateStandIn);

TEST(HeapManagerIdTest, IdsRunOnPastTheSignedRangeAndAnOldHandleNeverMatchesItsSlotAgain) {
    TypeStore store;
    BoundType* thing = store.Class("Thing");
    HeapManager heap(someState);
    HeapManagerProbe::StartIdsAt(heap, 0x7FFFFFFF);

    Handle last = NewObject(heap, thing);
    Handle past = NewObject(heap, thing);
    EXPECT_EQ(last.GetDataWord(0), 0x7FFFFFFFu);
    EXPECT_EQ(past.GetDataWord(0), 0x80000000u);

    // Word 0 of a heap handle is the object's id and word 1 the address of its slot, so a reused
    // slot shows as an equal word 1 under a new word 0.
    const uintptr_t slot = last.GetDataWord(1);
    heap.Delete(last);
    Handle reused = NewObject(heap, thing);
    EXPECT_EQ(reused.GetDataWord(1), slot) << "the freed slot is taken again";
    EXPECT_EQ(reused.GetDataWord(0), 0x80000001u);
    // The slot now belongs to id 0x80000001 while this handle still carries 0x7FFFFFFF, so the
    // mismatch makes it dereference to null.
    EXPECT_EQ(last.Dereference(), nullptr);
    EXPECT_NE(past.Dereference(), nullptr);
    heap.Delete(past);
    heap.Delete(reused);
}

// Writes every debug print to standard error, where a death test looks for it.
class StandardErrorPrinter : public Vorn::DebugPrinter {
public:
    StandardErrorPrinter() { Vorn::GetDebugPrinterList().PushBack(this); }
    void Print(uint32_t, const char* text) override { std::fprintf(stderr, "%s\n", text); }
};

// Runs a death test in a process started afresh in which no allocation larger than the limit
// succeeds. AddressSanitizer's allocator takes the limit from its options when the process
// starts; without it the limit is how much more address space the process may take, set by
// LimitAllocations inside the test's statement.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : megabytes(megabytes) {
        // The threadsafe style starts the test binary again for the child, which therefore reads
        // the ASAN_OPTIONS set below at its own start.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* options = std::getenv("ASAN_OPTIONS");
        savedOptions = options != nullptr ? options : "";
        hadOptions = options != nullptr;
        setenv("ASAN_OPTIONS",
               (savedOptions + ":allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(megabytes)).c_str(), 1);
    }
    ~AllocationLimit() {
        // An unset variable and an empty one are kept apart, so the environment ends as it began.
        if (hadOptions) {
            setenv("ASAN_OPTIONS", savedOptions.c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
        GTEST_FLAG_SET(death_test_style, "fast");
    }

    void LimitAllocations() const {
#if !defined(__SANITIZE_ADDRESS__)
        size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // The first number in statm is the current address space in pages; megabytes << 20 adds
        // the allowance, 16 becoming 16777216 bytes.
        const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (static_cast<rlim_t>(megabytes) << 20);
        const rlimit addressSpace{limit, limit};
        setrlimit(RLIMIT_AS, &addressSpace);
#endif
    }

private:
    int megabytes;
    std::string savedOptions;
    bool hadOptions = false;
};

TEST(HeapManagerLimitDeathTest, ASlotTableThatCannotBeAllocatedIsReportedAndHoldsNoObject) {
    TypeStore store;
    BoundType* thing = store.Class("Thing");
    const AllocationLimit limit(1);
    EXPECT_EXIT(
        {
            StandardErrorPrinter printer;
            limit.LimitAllocations();
            HeapManager heap(someState);
            Handle handle = NewObject(heap, thing);
            std::exit(handle.Manager == nullptr && heap.GetLiveCount() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "Failed to allocate the 100000 object slots of a script heap\\.");
}

// The 64 MB object exceeds the 16 MB allowance while the slot table fits. The next object getting
// id 0 shows that the failed one used up no id.
TEST(HeapManagerLimitDeathTest, AnObjectThatCannotBeAllocatedGivesANullHandleAndKeepsItsSlot) {
    TypeStore store;
    BoundType* thing = store.Class("Thing");
    BoundType* huge = store.Class("Huge", nullptr, 64 << 20);
    const AllocationLimit limit(16);
    EXPECT_EXIT(
        {
            limit.LimitAllocations();
            HeapManager heap(someState);
            Handle failed = NewObject(heap, huge);
            Handle made = NewObject(heap, thing);
            const bool slotKept = made.Dereference() != nullptr && made.GetDataWord(0) == 0;
            std::exit(failed.Manager == nullptr && slotKept && heap.GetLiveCount() == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Mivra
