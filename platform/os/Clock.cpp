/*
 * Reads the system clocks as nanosecond counts and puts threads to sleep. The processor time is
 * cached per thread and read again only when the coarse clock has moved on.
 */
#include "platform/os/Clock.hpp"

#include <time.h>

#include <chrono>
#include <thread>

namespace Platform {
namespace {

constexpr int64_t NanosecondsPerSecond = 1000000000;
constexpr int64_t NanosecondsPerMillisecond = 1000000;

int64_t ReadNanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

int64_t PerformanceCounter() { return ReadNanoseconds(CLOCK_MONOTONIC); }

// The counter counts nanoseconds, so a difference of 1500000000 divided by this is 1.5 seconds.
int64_t PerformanceFrequency() { return NanosecondsPerSecond; }

int64_t ProcessorMilliseconds() {
    struct Reading {
        // No tick of the monotonic clock is negative, so a thread's first call takes a real
        // reading.
        int64_t coarseTick = -1;
        int64_t milliseconds = 0;
    };
    thread_local Reading last;
    int64_t tick = ReadNanoseconds(CLOCK_MONOTONIC_COARSE);
    if (tick != last.coarseTick) {
        last.coarseTick = tick;
        last.milliseconds = ReadNanoseconds(CLOCK_PROCESS_CPUTIME_ID) / NanosecondsPerMillisecond;
    }
    return last.milliseconds;
}

void Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace Platform
