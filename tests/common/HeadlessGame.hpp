#pragma once

#include "common/FrameStepper.hpp"
#include "common/GamePlayback.hpp"
#include "engine/app/Engine.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "platform/os/MessageBox.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// What a game printed while it ran: standard output and error, and its message boxes.
struct GameOutput {
    std::string out;
    std::string err;
    std::vector<std::string> messages;
};

// Starts the game headless over the assets of the working folder, loads the level in the game
// state given and plays frames of 1/60 s each (every frame lasts longer than the longest frame
// time) until onFrameEnd, which sees the game at the end of each frame numbered from 1, posts the
// quit event. Then the engine shuts down. What the game printed meanwhile is captured.
inline GameOutput PlayHeadlessGame(int state, const std::string& level, const std::function<void(Engine&, int frame)>& onFrameEnd) {
    constexpr int64_t FrameLength = 17000;
    GameOutput output;
    Platform::SetMessageBoxSink([&output](const char* text, const char*) { output.messages.emplace_back(text); });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        FrameStepper clock(FrameLength);
        Engine engine("Quorrin", 0, false, nullptr);
        engine.SetClock(clock);
        if (engine.Initialize()) {
            SetNextLevel(state, level);
            clock.onFrameEnd = [&](int frame) { onFrameEnd(engine, frame); };
            RunGameToEnd(engine);
        } else {
            output.messages.emplace_back("the engine did not start");
            engine.Shutdown();
            Platform::SetMessageBoxSink(nullptr);
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    output.out = testing::internal::GetCapturedStdout();
    output.err = testing::internal::GetCapturedStderr();
    return output;
}

}  // namespace TestSupport
