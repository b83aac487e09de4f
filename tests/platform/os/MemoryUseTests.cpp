/*
 * Compares memory readings of the process around the filling of a large block and after the peak
 * is reset.
 */
#include "platform/os/MemoryUse.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(MemoryUse, ResidentMemoryGrowsWithMemoryTouchedAndThePeakCoversIt) {
    const Platform::MemoryUse before = Platform::ReadMemoryUse();
    ASSERT_GT(before.Resident, 0u);
    EXPECT_GE(before.PeakResident, before.Resident);

    constexpr size_t Block = 64 << 20;
    std::unique_ptr<char[]> block(new char[Block]);
    // Fresh pages become resident only when written, so the fill touches all 64 MiB. The check
    // asks for just half, which leaves room for other memory to be given back meanwhile.
    std::memset(block.get(), 1, Block);
    const Platform::MemoryUse touched = Platform::ReadMemoryUse();
    EXPECT_GE(touched.Resident, before.Resident + Block / 2);
    EXPECT_GE(touched.PeakResident, touched.Resident);
    EXPECT_EQ(block[Block - 1], 1);
}

TEST(MemoryUse, ThePeakStartsOverFromWhatIsResident) {
    ASSERT_TRUE(Platform::ResetPeakMemoryUse());
    const Platform::MemoryUse after = Platform::ReadMemoryUse();
    EXPECT_GE(after.PeakResident, after.Resident);
    // Nothing that the test does between the two readings takes megabytes.
    EXPECT_LT(after.PeakResident, after.Resident + (4u << 20));
}

}  // namespace
