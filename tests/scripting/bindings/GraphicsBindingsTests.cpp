// The text, animator, graphics system, emitter and sprite as scripts use them, played headless
// through the programs beside this file.

#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

using ScriptTest::BindingProgramRun;
using ScriptTest::RunBindingProgram;

TEST(GraphicsBindingsTest, TheProgramChecksTextsAnimatorsTheGraphicsSystemEmittersAndSprites) {
    const BindingProgramRun run = RunBindingProgram("Graphics", 2);
    EXPECT_EQ(run.out, run.expectedOut);
    EXPECT_EQ(run.err, run.expectedErr);
}

TEST(GraphicsBindingsTest, HostileProgramEndsWithNoOpsAndTheNullObjectException) {
    const BindingProgramRun run = RunBindingProgram("GraphicsHostile", 2);
    EXPECT_EQ(run.out, run.expectedOut);
    EXPECT_EQ(run.err, run.expectedErr);
}

}  // namespace
