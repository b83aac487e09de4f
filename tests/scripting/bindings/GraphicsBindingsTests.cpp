// The text, animator, graphics system, emitter and sprite as scripts use them, played headless
// through the programs beside this file.

#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {


TEST(GraphicsBindingsTest, TheProgramChecksTextsAnimatorsTheGraphicsSystemEmittersAndSprites) {
    ScriptTest::PlayBindingProgram("Graphics", 2);
}

TEST(GraphicsBindingsTest, HostileProgramEndsWithNoOpsAndTheNullObjectException) {
    ScriptTest::PlayBindingProgram("GraphicsHostile", 2);
}

}  // namespace
