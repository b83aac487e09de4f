#include "BindingProgram.hpp"

#include "ScriptGame.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace ScriptTest {

namespace {

std::string ReadIfPresent(const std::filesystem::path& path) {
    return std::filesystem::exists(path) ? TestSupport::ReadFile(path) : std::string();
}

}  // namespace

void PlayBindingProgram(const std::string& name, int frames,
                                    const std::function<void(Engine& engine, int frame)>& onFrameEnd) {
    const std::filesystem::path programs = "tests/scripting/bindings";
    const GameFolder folder;
    folder.WriteProbe(TestSupport::ReadFile(programs / (name + ".mv")));
    const Output output = RunGame(folder, frames, onFrameEnd);
    const std::string started = "System Initialized that was tough ^_^' \n";
    const size_t begin = output.out.find(started);
    const std::string out = begin == std::string::npos ? output.out : output.out.substr(begin + started.size());
    std::string err = output.err;
    for (const std::string& message : output.messages) err += "message box: " + message + "\n";
    EXPECT_EQ(out, ReadIfPresent(programs / (name + ".out"))) << name;
    EXPECT_EQ(err, ReadIfPresent(programs / (name + ".err"))) << name;
}

}  // namespace ScriptTest
