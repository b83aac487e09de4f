#pragma once

#include <cstdint>

// The time source of the frame loop: a counter with its frequency, and a way to wait.
class FrameClock {
public:
    virtual ~FrameClock() = default;

    virtual int64_t Frequency() = 0;  // counts per second
    virtual int64_t Counter() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};
