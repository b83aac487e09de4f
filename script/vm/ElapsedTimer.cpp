/*
 * Sums the differences between clock readings into a running total that survives the wrap of the
 * signed 32-bit reading.
 */
#include "script/vm/ElapsedTimer.hpp"

#include "platform/os/Clock.hpp"

namespace Mivra {

int64_t ElapsedTimer::ReadProcessorClock() { return Platform::ProcessorMilliseconds(); }

ElapsedTimer::ElapsedTimer(Clock clock) : clock(clock), lastReading(Read()) {}

int64_t ElapsedTimer::Update() {
    int64_t reading = Read();
    // From 2147483647 to -2147483648 the wrap branch adds 0 + 0 + 1 = 1 millisecond.
    if (reading >= lastReading)
        accumulated += reading - lastReading;
    else
        accumulated += (reading + (int64_t{1} << 31)) + ((int64_t{1} << 31) - 1 - lastReading) + 1;
    lastReading = reading;
    return accumulated;
}

void ElapsedTimer::Restart() {
    accumulated = 0;
    lastReading = Read();
}

}  // namespace Mivra
