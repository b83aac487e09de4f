#include "engine/app/Engine.hpp"
#include "scripting/BindingProgram.hpp"
#include "scripting/MInterface.hpp"
#include "scripting/ScriptGame.hpp"
#include "scripting/ScriptSystem.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A program of tests/scripting/bindings and the frames it is played for.
struct BindingProgram {
    const char* name;
    int frames;
};

void PrintTo(const BindingProgram& program, std::ostream* stream) { *stream << program.name; }

std::string ProgramName(const testing::TestParamInfo<BindingProgram>& info) { return info.param.name; }

class BindingProgramTest : public testing::TestWithParam<BindingProgram> {};

TEST_P(BindingProgramTest, PlaysToTheEnd) { ScriptTest::PlayBindingProgram(GetParam().name, GetParam().frames); }

// Script objects held last by what the engine tears down (an event connection on a game object, a
// component, an emitter, the default camera, or the script state at the end) run no script code
// in the middle of that teardown: their destructors run once it is over, or not at all once the
// game is shutting down. Each program is played to the game's end, where leaks are found.
INSTANTIATE_TEST_SUITE_P(ScriptsInTeardown, BindingProgramTest,
                         testing::Values(BindingProgram{"DestructorInObjectTeardown", 4},
                                         BindingProgram{"DestructorInComponentTeardown", 4},
                                         BindingProgram{"EmittersMadeInEmitterTeardown", 4},
                                         BindingProgram{"ConnectionsOnEverySender", 5},
                                         BindingProgram{"DestructorInGraphicsTeardown", 3},
                                         BindingProgram{"DestructorAfterShutDown", 3}),
                         ProgramName);

// Handles that outlive what they name: components made for an object go with it and their handles
// read as null, and map keys whose objects go keep the table whole.
INSTANTIATE_TEST_SUITE_P(HandlesOutlivingObjects, BindingProgramTest,
                         testing::Values(BindingProgram{"ConstructedColliderOfGoneObject", 5},
                                         BindingProgram{"ConstructedComponentsGoWithTheirObject", 4},
                                         BindingProgram{"ConstructedTransformWithConnection", 3},
                                         BindingProgram{"HashMapKeysThatDie", 3},
                                         BindingProgram{"HashMapKeyedByObjects", 3}),
                         ProgramName);

// Once the scripts have ended at shut-down, the engine calls no script function any more, and
// the members of the game interface that reach the systems refuse, each with a note on the debug
// output. The test ends them after the first frame, with every system still there.
TEST(EndedScriptsTest, NoScriptRunsAndTheGameInterfaceRefusesCallsIntoTheSystems) {
    const ScriptTest::GameFolder folder;
    folder.WriteProbe("class Probe : MivraComponent { function Update(dt : Real) { Console.WriteLine(\"update\"); } }");
    std::vector<bool> refused;
    const ScriptTest::Printed printed = ScriptTest::PrintedAfterStartUp(ScriptTest::RunGame(folder, 3, [&](Engine& engine, int frame) {
        if (frame == 1) {
            engine.scriptSystem->EndScripts();
            refused = {MInterface::GetFactory() == nullptr, MInterface::GetInputManager() == nullptr,
                       MInterface::GetGraphicsManager() == nullptr, MInterface::FindObjectByName("Prober") == nullptr,
                       MInterface::ConstructComponent("AABB", nullptr) == nullptr};
            MInterface::LoadLevel("Scripted");
        }
    }));
    EXPECT_EQ(refused, std::vector<bool>(5, true));
    EXPECT_EQ(printed.out, "found Beacon\nupdate\n");
    std::string notes;
    for (const char* member : {"Factory", "InputManager", "GraphicsManager", "FindObjectByName", "ConstructComponent", "LoadLevel"}) {
        notes += std::string("\nMInterface.") + member + " refused: the game is shutting down.\n\n";
    }
    EXPECT_EQ(printed.err, notes);
}

}  // namespace
