/*
 * Forwards the frame loop's time calls to the platform layer, keeping no state itself.
 */
#include "engine/app/PerformanceClock.hpp"

#include "platform/os/Clock.hpp"

int64_t PerformanceClock::Frequency() { return Platform::PerformanceFrequency(); }

int64_t PerformanceClock::Counter() { return Platform::PerformanceCounter(); }

void PerformanceClock::Sleep(uint32_t milliseconds) { Platform::Sleep(milliseconds); }
