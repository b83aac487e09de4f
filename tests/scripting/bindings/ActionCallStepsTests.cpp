// Script code that the action system runs and that deletes, replaces, clears, refills or
// advances the sequence it belongs to (Call steps, and the getters and setters of properties),
// played in the headless game: the sequence stops where its script left it, and nothing touches
// a sequence, group or step after it is gone.

#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

struct Program {
    const char* name;
    int frames;
};

class ActionCallStepsTest : public testing::TestWithParam<Program> {};

TEST_P(ActionCallStepsTest, TheSequenceStopsWhereTheScriptLeftIt) { ScriptTest::PlayBindingProgram(GetParam().name, GetParam().frames); }

INSTANTIATE_TEST_SUITE_P(Programs, ActionCallStepsTest,
                         testing::Values(Program{"ActionCallStepsDeleteSequence", 4}, Program{"ActionCallStepsScriptUpdate", 1},
                                         Program{"ActionCallStepsGroup", 4}, Program{"ActionCallStepsReshape", 6},
                                         Program{"ActionCallStepsEngineSteps", 4}),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

TEST(ActionSequenceGettersTest, ASequenceThatGoesWithItsGettersCallIsNeitherClearedNorGiven) {
    ScriptTest::PlayBindingProgram("ActionSequenceGetters", 1);
}

}  // namespace
