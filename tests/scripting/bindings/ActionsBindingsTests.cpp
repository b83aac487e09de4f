// The action system as scripts use it, played in the headless game: the programs check their
// results themselves and print them, and the tests compare the exact output.

#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ActionsBindingsTest, ScriptsBuildAndPlaySequencesGroupsTweensDelaysAndCalls) {
    ScriptTest::PlayBindingProgram("Actions", 3);
}

TEST(ActionsBindingsTest, NullTargetsDoNothingAWrongAnyRaisesAndGoneSequencesReadAsNull) {
    ScriptTest::PlayBindingProgram("ActionsHostile", 6);
}

}  // namespace
