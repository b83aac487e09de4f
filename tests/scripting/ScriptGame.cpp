#include "ScriptGame.hpp"

#include "common/FrameStepper.hpp"
#include "common/GamePlayback.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/GameState.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/window/WindowEvent.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace ScriptTest {

namespace fs = std::filesystem;

namespace {

// Longer than the longest frame time, so that every frame advances 1/60 s.
constexpr int64_t FrameLength = 17000;

}  // namespace

GameFolder::GameFolder() : folder("scripting") {
    fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
    fs::copy(fs::absolute("tests/scripting/fixtures/Assets"), folder.Path() / "Assets",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string master = TestSupport::ReadFile(folder.Path() / "Assets/master.json");
    const std::string levels = "\"levels\": [";
    master.insert(master.find(levels) + levels.size(), "\n\t{\n\t\t\"name\": \"Scripted\",\n\t\t\"path\": \"Assets\\\\Levels\\\\Scripted.json\"\n\t},");
    Write("Assets/master.json", master);
}

Output RunGame(const GameFolder& folder, int frames, const std::function<void(Engine& engine, int frame)>& onFrameEnd) {
    TestSupport::WorkingDirectory inFolder(folder.Path());
    Output output;
    Platform::SetMessageBoxSink([&output](const char* text, const char*) { output.messages.emplace_back(text); });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        TestSupport::FrameStepper clock(FrameLength);
        Engine engine("Quorrin", 0, false, nullptr);
        engine.SetClock(clock);
        if (engine.Initialize()) {
            SetNextLevel(GameplayState, "Scripted");
            clock.onFrameEnd = [&](int frame) {
                if (onFrameEnd) {
                    onFrameEnd(engine, frame);
                }
                if (frame == frames) {
                    Platform::PostQuitEvent();
                }
            };
            TestSupport::RunGameToEnd(engine);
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

Printed PrintedAfterStartUp(const Output& output) {
    const std::string started = "System Initialized that was tough ^_^' \n";
    const size_t begin = output.out.find(started);
    Printed printed{begin == std::string::npos ? output.out : output.out.substr(begin + started.size()), output.err};
    for (const std::string& message : output.messages) {
        printed.err += "message box: " + message + "\n";
    }
    return printed;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace ScriptTest
