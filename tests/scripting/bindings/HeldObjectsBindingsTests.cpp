// Engine components that scripts make for an object, and what those components make, while that
// object is destroyed under them.

#include "engine/messages/MessageDispatcher.hpp"
#include "gameplay/components/mechanisms/DestroyMessage.hpp"
#include "gameplay/components/mechanisms/ProximityTriggerMessage.hpp"
#include "gameplay/components/wall/WallMessage.hpp"
#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

namespace {

// The wall's claws keep their wall object by reference and stop once it is gone; the wall and
// the triggers stop hearing messages when their object goes.
TEST(HeldObjectsBindingsTest, ComponentsAScriptMadeForADestroyedObjectAndTheirClawsReachNothingOfIt) {
    ScriptTest::PlayBindingProgram("HeldObjectsHostile", 5, [](Engine&, int frame) {
        if (frame != 3) {
            return;
        }
        MessageDispatcher& dispatcher = *MessageDispatcher::Instance;
        const WallMessage start(WallMessage::Start);
        dispatcher.Send(&start);
        WallMessage joins(WallMessage::PilotJoins);
        dispatcher.Send(&joins);
        bool reached = false;
        ProximityTriggerMessage block(&reached, ProximityTriggerMessage::Up);
        block.x = 4.0f;
        block.y = 1.0f;
        dispatcher.Send(&block);
        const DestroyMessage destroy;
        dispatcher.Send(&destroy);
    });
}

}  // namespace
