// Reactions to contacts that delete, release or add colliders and bodies while the physics
// system's trigger pass runs, played in the headless game: the pass reaches nothing that is
// gone, and at the end of every frame the physics system lists only live bodies and colliders,
// each once.

#include "gameplay/physics/PhysicsManager.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "script/vm/LiveObjects.hpp"
#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

template <class T>
void ExpectEachLiveAndListedOnce(const std::vector<T*>& listed) {
    for (const T* entry : listed) {
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(Mivra::LiveObjects::SerialOf(entry), 0u);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), entry), 1);
    }
}

struct Program {
    const char* name;
    int frames;
};

class CollisionReactionsTest : public testing::TestWithParam<Program> {};

TEST_P(CollisionReactionsTest, ThePassSkipsWhatAReactionRemovedAndTheListsStayLive) {
    ScriptTest::PlayBindingProgram(GetParam().name, GetParam().frames, [](Engine&, int) {
        ExpectEachLiveAndListedOnce(PhysicsManager::Instance->GetBodies());
        ExpectEachLiveAndListedOnce(PhysicsManager::Instance->GetPrimitives());
    });
}

INSTANTIATE_TEST_SUITE_P(Programs, CollisionReactionsTest,
                         testing::Values(Program{"CollisionReactionsDeleteColliders", 5}, Program{"CollisionReactionsRelease", 4},
                                         Program{"CollisionReactionsLaterPairs", 3}),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
