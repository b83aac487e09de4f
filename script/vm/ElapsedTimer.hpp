#pragma once

#include <cstdint>

namespace Mivra {

// Gathers the milliseconds that pass between readings of a 32-bit millisecond clock; a reading
// below the previous one is a wrap of that clock.
class ElapsedTimer {
public:
    // A reading of a clock in milliseconds, of which only the low 32 bits count.
    using Clock = int64_t (*)();

    // The processor time of the process, in milliseconds.
    static int64_t ReadProcessorClock();

    explicit ElapsedTimer(Clock clock = ReadProcessorClock);

    // Adds the time since the last reading to the accumulated time and returns it.
    int64_t Update();
    // Starts over: no time accumulated, and the clock is read now.
    void Restart();
    void ClearAccumulated() { accumulated = 0; }

private:
    int64_t Read() const { return static_cast<int32_t>(static_cast<uint32_t>(clock())); }

    Clock clock;
    int64_t accumulated = 0;
    int64_t lastReading;
};

}  // namespace Mivra
