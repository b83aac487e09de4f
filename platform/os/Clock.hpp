#pragma once

#include <cstdint>

namespace Platform {

// A monotonic performance counter: PerformanceCounter() / PerformanceFrequency() is in seconds.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();

// Monotonic milliseconds for script time-outs. The reading is cheap (no system call) and
// advances in steps of the scheduler tick, a few milliseconds at most.
int64_t MonotonicMilliseconds();

void Sleep(uint32_t milliseconds);

}  // namespace Platform
