#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "platform/window/WindowEvent.hpp"
#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each program gives a script component's destructor something to do to its dying object, or to
// the level being torn down, on three paths: the object destroyed alone, with its level when the probe loads
// the level again, and at shut-down. Three levels run in its seven frames.
constexpr int DyingObjectFrames = 7;

void PlayDyingObjectProgram(const std::string& name) { ScriptTest::PlayBindingProgram(name, DyingObjectFrames); }

TEST(DyingObjectBindingsTest, ADyingObjectTakesNoParentNorChildAndIsNotAdopted) { PlayDyingObjectProgram("DyingObjectLinks"); }

TEST(DyingObjectBindingsTest, DestroyingADyingObjectAgainQueuesNothing) { PlayDyingObjectProgram("DyingObjectDestroyedAgain"); }

TEST(DyingObjectBindingsTest, ADyingObjectTakesNoScriptComponentAndDoesNotInitialise) {
    PlayDyingObjectProgram("DyingObjectScriptComponents");
}

TEST(DyingObjectBindingsTest, ADyingObjectTakesNoActionSequenceNotEvenWhileDeletingItsOwn) { PlayDyingObjectProgram("DyingObjectActions"); }

TEST(DyingObjectBindingsTest, LoadLevelAdditiveAddsToALiveLevelOnly) {
    PlayDyingObjectProgram("DyingObjectAdditive");
}

TEST(DyingObjectBindingsTest, NoComponentOrEmitterIsMadeForADyingObjectAndObjectsMadeDuringAnUnloadKeepTheirEmitters) {
    PlayDyingObjectProgram("DyingObjectComponents");
}

TEST(DyingObjectBindingsTest, NoDestructorRunsOnceTheGameShutsDownSoNoHeirOutlivesTheLastUnload) {
    PlayDyingObjectProgram("DyingObjectHeirs");
}

TEST(DyingObjectBindingsTest, ALevelAskedForWhileTheGameQuitsLeavesTheQuitStanding) {
    // A destructor that can undo the quit does so at the end of every level: past this many frames
    // the test renames the object whose destructor asks, so that the game ends all the same and
    // the frames it ran on show.
    constexpr int FramesBeforeSparing = 3 * DyingObjectFrames;
    ScriptTest::PlayBindingProgram("DyingObjectLevelRequests", DyingObjectFrames, [](Engine&, int frame) {
        if (frame > DyingObjectFrames) {
            Platform::PostQuitEvent();
        }
        if (frame > FramesBeforeSparing) {
            if (IEntity* asking = FactoryAccess::Instance->FindObjectByName("WithLevel")) {
                asking->Name = "Spared";
            }
        }
    });
}

}  // namespace
