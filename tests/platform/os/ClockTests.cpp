/*
 * Checks the wall clock counter, the processor time clock and Sleep against each other, with
 * limits loose enough for a busy machine.
 */
#include "platform/os/Clock.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Clock, FrequencyIsAtLeastMillisecondResolution) {
    EXPECT_GE(Platform::PerformanceFrequency(), 1000);
    // Callers divide by the frequency, so it must not change between calls.
    EXPECT_EQ(Platform::PerformanceFrequency(), Platform::PerformanceFrequency());
}

TEST(Clock, ReadingsNeverGoBackwards) {
    int64_t counter = Platform::PerformanceCounter();
    int64_t milliseconds = Platform::ProcessorMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const int64_t nextCounter = Platform::PerformanceCounter();
        const int64_t nextMilliseconds = Platform::ProcessorMilliseconds();
        // Equal readings are allowed, since a loop this short can outrun a coarse clock.
        ASSERT_GE(nextCounter, counter);
        ASSERT_GE(nextMilliseconds, milliseconds);
        counter = nextCounter;
        milliseconds = nextMilliseconds;
    }
}

TEST(Clock, ProcessorTimeAdvancesWithWorkAndNotWhileAsleep) {
    int64_t start = Platform::ProcessorMilliseconds();
    Platform::Sleep(300);
    // Sleeping 300 ms may cost some processor time, but far less than the wall time passed.
    EXPECT_LT(Platform::ProcessorMilliseconds() - start, 100);
    // Work until the clock has moved on by 20 ms, or give up after 10 s of wall time.
    const int64_t wallLimit = Platform::PerformanceCounter() + 10 * Platform::PerformanceFrequency();
    // Read again so that time used before the loop does not count.
    start = Platform::ProcessorMilliseconds();
    while (Platform::ProcessorMilliseconds() - start < 20 && Platform::PerformanceCounter() < wallLimit) {
    }
    EXPECT_GE(Platform::ProcessorMilliseconds() - start, 20);
}

TEST(Clock, SleepLastsAtLeastTheGivenMilliseconds) {
    const int64_t before = Platform::PerformanceCounter();
    Platform::Sleep(2);
    const int64_t elapsed = Platform::PerformanceCounter() - before;
    // Converts 2 ms to ticks: at 1,000,000 ticks per second that is 2000.
    EXPECT_GE(elapsed, 2 * Platform::PerformanceFrequency() / 1000);
}

}  // namespace
