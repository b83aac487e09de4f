// The physics classes as scripts use them, played in the headless game: the program checks
// its results itself and prints them, and the test compares the exact output.

#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PhysicsBindingsTest, ScriptsBuildAndSteerBodiesThatThePhysicsSystemSteps) {
    const ScriptTest::BindingProgramRun run = ScriptTest::RunBindingProgram("Physics", 90);
    EXPECT_EQ(run.out, run.expectedOut);
    EXPECT_EQ(run.err, run.expectedErr);
}

}  // namespace
