// The sprite renderer, the head and the camera as scripts use them, played headless through the
// programs beside this file.

#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

using ScriptTest::BindingProgramRun;
using ScriptTest::RunBindingProgram;

TEST(CameraBindingsTest, TheProgramChecksRendererStatesColoursHeadsAndTheCamera) {
    const BindingProgramRun run = RunBindingProgram("Camera", 3);
    EXPECT_EQ(run.out, run.expectedOut);
    EXPECT_EQ(run.err, run.expectedErr);
}

TEST(CameraBindingsTest, HostileProgramEndsWithNoOpsAndTheNullObjectException) {
    const BindingProgramRun run = RunBindingProgram("CameraHostile", 2);
    EXPECT_EQ(run.out, run.expectedOut);
    EXPECT_EQ(run.err, run.expectedErr);
}

}  // namespace
