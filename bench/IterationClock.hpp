#pragma once

#include "engine/app/Engine.hpp"
#include "engine/app/FrameClock.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "platform/window/WindowEvent.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>

// The frame clock of a benchmark that runs the engine's frame loop: after the first settleFrames
// frames, which are not timed, the end of every frame is one iteration, and the game quits when
// the benchmark has its iterations. Every frame lasts 1/60 s of game time, whatever it took. The
// counter "objects" gives the game objects at the last frame.
class IterationClock : public FrameClock {
public:
    IterationClock(benchmark::State& state, const Engine& engine, int settleFrames = 0)
        : state(state), engine(engine), untimedFrames(settleFrames) {}

    int64_t Frequency() override { return 1000000; }
    int64_t Counter() override {
        now += 16667;
        if (started && untimedFrames-- <= 0) {
            state.counters["objects"] = static_cast<double>(engine.factory->GetObjectCount());
            if (!state.KeepRunning()) {
                Platform::PostQuitEvent();
            }
        }
        started = true;
        return now;
    }
    void Sleep(uint32_t) override {}

private:
    benchmark::State& state;
    const Engine& engine;
    int untimedFrames;
    bool started = false;
    int64_t now = 0;
};
