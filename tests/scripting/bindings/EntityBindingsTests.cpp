#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

TEST(EntityBindingsTest, AScriptLinksLooksUpMovesAndDestroysObjectsAndTheirComponents) {
    const ScriptTest::BindingProgramRun run = ScriptTest::RunBindingProgram("Entities", 7);
    EXPECT_EQ(run.out, run.expectedOut);
    EXPECT_EQ(run.err, run.expectedErr);
}

TEST(EntityBindingsTest, HandlesToDestroyedObjectsReadAsNullAndCallsOnThemRaise) {
    const ScriptTest::BindingProgramRun run = ScriptTest::RunBindingProgram("EntitiesHostile", 4);
    EXPECT_EQ(run.out, run.expectedOut);
    EXPECT_EQ(run.err, run.expectedErr);
}

}  // namespace
