// The action system as scripts use it, played in the headless game: the programs check their
// results themselves and print them, and the tests compare the exact output.

#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ActionsBindingsTest, ScriptsBuildAndPlaySequencesGroupsTweensDelaysAndCalls) {
    const ScriptTest::BindingProgramRun run = ScriptTest::RunBindingProgram("Actions", 3);
    EXPECT_EQ(run.out, run.expectedOut);
    EXPECT_EQ(run.err, run.expectedErr);
}

TEST(ActionsBindingsTest, NullTargetsDoNothingAWrongAnyRaisesAndGoneSequencesReadAsNull) {
    const ScriptTest::BindingProgramRun run = ScriptTest::RunBindingProgram("ActionsHostile", 6);
    EXPECT_EQ(run.out, run.expectedOut);
    EXPECT_EQ(run.err, run.expectedErr);
}

}  // namespace
