/*
 * Runs seven script programs, one for each test, through the shared player, each for a fixed
 * number of frames. The tests keep no state of their own between them. The four about objects of
 * game classes and data-file components that are not built yet play a single frame, and the other
 * three play eight, six and three.
 */
#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

TEST(HostileScriptCallsTest, AnExceptionLeavingATimeoutBlockEndsOnlyTheEngineCall) {
    ScriptTest::PlayBindingProgram("TimeoutsHostile", 8);
}

TEST(HostileScriptCallsTest, MakingScriptObjectsAtTheRecursionLimitEndsInTheRecursionException) {
    ScriptTest::PlayBindingProgram("RecursionHostile", 6);
}

TEST(HostileScriptCallsTest, DestructorsThatTheEngineRunsEndInTheLanguagesException) {
    ScriptTest::PlayBindingProgram("DestructorsHostile", 3);
}

TEST(HostileScriptCallsTest, ObjectsOfGameClassesWhoseConstructionStopsGoWithoutTheirNativePart) {
    ScriptTest::PlayBindingProgram("GameNativeBasesNotBuilt", 1);
}

TEST(HostileScriptCallsTest, ObjectsOfGameClassesRefuseTheirNativePartBeforeItIsBuilt) {
    ScriptTest::PlayBindingProgram("GameNativePartUsedBeforeBuilt", 1);
}

TEST(HostileScriptCallsTest, DelegatesPropertiesAndAnysCarryingObjectsOfGameClassesBeforeTheyAreBuiltAreRefused) {
    ScriptTest::PlayBindingProgram("GameNativePartCarriedBeforeBuilt", 1);
}

TEST(HostileScriptCallsTest, AComponentMadeFromTheDataFileIsRefusedAsAReceiverBeforeItIsBuilt) {
    ScriptTest::PlayBindingProgram("DataComponentConnectsBeforeBuilt", 1);
}

}  // namespace
