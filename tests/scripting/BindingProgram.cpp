#include "BindingProgram.hpp"

#include "ScriptGame.hpp"

#include <filesystem>

namespace ScriptTest {

namespace {

std::string ReadIfPresent(const std::filesystem::path& path) {
    return std::filesystem::exists(path) ? TestSupport::ReadFile(path) : std::string();
}

}  // namespace

BindingProgramRun RunBindingProgram(const std::string& name, int frames,
                                    const std::function<void(Engine& engine, int frame)>& onFrameEnd) {
    const std::filesystem::path programs = "tests/scripting/bindings";
    const GameFolder folder;
    folder.WriteProbe(TestSupport::ReadFile(programs / (name + ".mv")));
    const Output output = RunGame(folder, frames, onFrameEnd);
    const std::string started = "System Initialized that was tough ^_^' \n";
    const size_t begin = output.out.find(started);
    BindingProgramRun run;
    run.out = begin == std::string::npos ? output.out : output.out.substr(begin + started.size());
    run.err = output.err;
    for (const std::string& message : output.messages) run.err += "message box: " + message + "\n";
    run.expectedOut = ReadIfPresent(programs / (name + ".out"));
    run.expectedErr = ReadIfPresent(programs / (name + ".err"));
    return run;
}

}  // namespace ScriptTest
