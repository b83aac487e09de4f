/*
 * Plays two script programs through the shared player, Entities for seven frames and
 * EntitiesHostile for four.
 */
#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

TEST(EntityBindingsTest, AScriptLinksLooksUpMovesAndDestroysObjectsAndTheirComponents) {
    ScriptTest::PlayBindingProgram("Entities", 7);
}

TEST(EntityBindingsTest, HandlesToDestroyedObjectsReadAsNullAndCallsOnThemRaise) {
    ScriptTest::PlayBindingProgram("EntitiesHostile", 4);
}

}  // namespace
