/*
 * Plays one script in a game folder of its own and compares both printed streams with the stored
 * texts; the paths are relative to the working directory.
 */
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
    const Printed printed = PrintedAfterStartUp(RunGame(folder, frames, onFrameEnd));
    // Neither check ends the function, so a difference in the output does not hide one in the
    // errors.
    EXPECT_EQ(printed.out, ReadIfPresent(programs / (name + ".out"))) << name;
    EXPECT_EQ(printed.err, ReadIfPresent(programs / (name + ".err"))) << name;
}

}  // namespace ScriptTest
