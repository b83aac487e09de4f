#pragma once

#include "engine/FrameClock.hpp"

#include <cstdint>
#include <functional>

// A frame clock for whole frames of the game loop: a counter of a million counts per second
// whose frames last 1 ms each; at the end of each frame it hands the frame's number to the test.
class FrameStepper : public FrameClock {
public:
    int64_t Frequency() override { return 1000000; }
    int64_t Counter() override {
        if (started) {
            now += 1000;
            onFrameEnd(++frames);
        }
        started = true;
        return now;
    }
    void Sleep(uint32_t) override {}

    std::function<void(int frame)> onFrameEnd;

private:
    bool started = false;
    int frames = 0;
    int64_t now = 0;
};
