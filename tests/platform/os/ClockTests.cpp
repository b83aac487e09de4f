#include "platform/os/Clock.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Clock, FrequencyIsAtLeastMillisecondResolution) {
    EXPECT_GE(Platform::PerformanceFrequency(), 1000);
    EXPECT_EQ(Platform::PerformanceFrequency(), Platform::PerformanceFrequency());
}

TEST(Clock, ReadingsNeverGoBackwards) {
    int64_t counter = Platform::PerformanceCounter();
    int64_t milliseconds = Platform::MonotonicMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const int64_t nextCounter = Platform::PerformanceCounter();
        const int64_t nextMilliseconds = Platform::MonotonicMilliseconds();
        ASSERT_GE(nextCounter, counter);
        ASSERT_GE(nextMilliseconds, milliseconds);
        counter = nextCounter;
        milliseconds = nextMilliseconds;
    }
}

TEST(Clock, SleepLastsAtLeastTheGivenMilliseconds) {
    const int64_t before = Platform::PerformanceCounter();
    Platform::Sleep(2);
    const int64_t elapsed = Platform::PerformanceCounter() - before;
    EXPECT_GE(elapsed, 2 * Platform::PerformanceFrequency() / 1000);
}

}  // namespace
