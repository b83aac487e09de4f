#include "ScriptGame.hpp"

#include "engine/Engine.hpp"
#include "engine/FactoryManager.hpp"
#include "engine/IEntity.hpp"
#include "engine/Transform.hpp"

#include <gtest/gtest.h>

namespace {

using ScriptTest::GameFolder;
using ScriptTest::RunGame;

TEST(GameScriptTest, ALevelObjectsScriptMovesItEveryFrameWithItsSerialisedSpeedMakesAChildAndFindsAnObject) {
    const GameFolder folder;
    std::vector<float> walkerX;
    bool hasChild = false;
    const ScriptTest::Output output = RunGame(folder, 4, [&](Engine& engine, int) {
        IEntity* walker = engine.factory->FindObjectByName("Walker");
        ASSERT_NE(walker, nullptr);
        walkerX.push_back(walker->GetTransform()->Translation.x);
        hasChild = walker->FindChildByName("MoverChild") != nullptr;
    });

    EXPECT_TRUE(output.messages.empty()) << output.messages.front();
    EXPECT_EQ(output.err, "");
    // Placed at x 128 pixels, 0.5 world units; 0.5 further each frame.
    EXPECT_EQ(walkerX, (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f}));
    EXPECT_TRUE(hasChild);
    EXPECT_NE(output.out.find("Loading Scripts \nLoading : Mover.mv\nLoading : Probes.mv\nCompiling scripts \nMivra Initialized\n"),
              std::string::npos)
        << output.out;
    EXPECT_NE(output.out.find("found Beacon\n"), std::string::npos) << output.out;
}

}  // namespace
