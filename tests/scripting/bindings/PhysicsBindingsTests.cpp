// The physics classes as scripts use them, played in the headless game: the program checks
// its results itself and prints them, and the test compares the exact output.

#include "engine/app/Engine.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "script/vm/LiveObjects.hpp"
#include "scripting/BindingProgram.hpp"
#include "scripting/ScriptGame.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(PhysicsBindingsTest, ScriptsBuildAndSteerBodiesThatThePhysicsSystemSteps) {
    ScriptTest::PlayBindingProgram("Physics", 90);
}

// Every frame the physics system lists only live bodies and colliders, each once.
TEST(PhysicsBindingsTest, BodiesAndCollidersThatScriptsReleaseOrWhoseObjectsGoLeaveThePhysicsSystem) {
    const ScriptTest::GameFolder folder;
    folder.WriteProbe(TestSupport::ReadFile(std::filesystem::path("tests/scripting/bindings/PhysicsHostile.mv")));
    std::vector<size_t> listed;
    const ScriptTest::Output output = ScriptTest::RunGame(folder, 5, [&](Engine&, int) {
        const auto& bodies = PhysicsManager::Instance->GetBodies();
        const auto& colliders = PhysicsManager::Instance->GetPrimitives();
        for (const RigidBody* body : bodies) {
            EXPECT_NE(Mivra::LiveObjects::SerialOf(body), 0u);
            EXPECT_EQ(std::count(bodies.begin(), bodies.end(), body), 1);
        }
        for (const Primitive* collider : colliders) {
            EXPECT_NE(Mivra::LiveObjects::SerialOf(collider), 0u);
            EXPECT_EQ(std::count(colliders.begin(), colliders.end(), collider), 1);
        }
        listed.push_back(bodies.size() + colliders.size());
    });
    EXPECT_EQ(output.out.substr(output.out.find("no owner")), TestSupport::ReadFile(std::filesystem::path("tests/scripting/bindings/PhysicsHostile.out")));
    const std::string refusal = "\nGame object \"Loose\": AddComponent refused: a script made the component, and only the script's handles free it.\n\n";
    EXPECT_EQ(output.err, refusal + refusal);
    EXPECT_EQ(listed, std::vector<size_t>(5, 0));
}

}  // namespace
