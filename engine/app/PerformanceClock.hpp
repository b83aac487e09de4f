#pragma once

#include "engine/app/FrameClock.hpp"

// The system's performance counter and sleep.
class PerformanceClock : public FrameClock {
public:
    int64_t Frequency() override;
    int64_t Counter() override;
    void Sleep(uint32_t milliseconds) override;
};
