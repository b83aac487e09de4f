#pragma once

#include "engine/app/FrameClock.hpp"

#include <cstdint>
#include <functional>

namespace TestSupport {

// A counter of a million counts per second for the engine's frame loop, whose frames last
// frameLength counts each (1 ms unless given); at the end of each frame it hands the frame's
// number, from 1, to the test. It never sleeps.
class FrameStepper : public FrameClock {
public:
    explicit FrameStepper(int64_t frameLength = 1000) : frameLength(frameLength) {}

    int64_t Frequency() override { return 1000000; }
    int64_t Counter() override {
        if (started) {
            now += frameLength;
            if (onFrameEnd) {
                onFrameEnd(++frames);
            }
        }
        started = true;
        return now;
    }
    void Sleep(uint32_t) override {}

    std::function<void(int frame)> onFrameEnd;

private:
    int64_t frameLength;
    bool started = false;
    int frames = 0;
    int64_t now = 0;
};

}  // namespace TestSupport
