#pragma once

#include <cstdint>

namespace Platform {

// A monotonic performance counter: PerformanceCounter() / PerformanceFrequency() is in seconds.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();

// The processor time the process has used, in milliseconds, for script time-outs: time the
// process spends stopped or waiting is not counted. Reading the processor clock takes a system
// call, so it is read at most once per tick of the coarse monotonic clock (the scheduler tick, a few
// milliseconds) on each thread; in between, the last reading is returned, so a reading costs no
// system call and lags by at most one such tick.
int64_t ProcessorMilliseconds();

void Sleep(uint32_t milliseconds);

}  // namespace Platform
