/*
 * Plays the Factory program for five frames, then checks colours with a probe script put together
 * at run time. Each case becomes one CreateGameObject call in the probe's Initialize, and the
 * frame callback reads the packed colour back from the engine's sprite. The object name carries
 * the case index, which ties creation, lookup and expectation together.
 */
#include "scripting/BindingProgram.hpp"
#include "scripting/ScriptGame.hpp"

#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/objects/IEntity.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(FactoryBindingsTest, AScriptMakesSpritesObjectsAndEmittersKeepsTheEndPointAndReloadsTheLevel) {
    ScriptTest::PlayBindingProgram("Factory", 5);
}

TEST(FactoryBindingsTest, ObjectColoursComeFromChannelsOf0To255AndAnAlphaOf0To1ClampedAndRounded) {
    struct Case {
        std::string colour;
        uint32_t packed;  // ARGB
    };
    // Alpha 0.5 gives 0.5 * 255 = 127.5, rounded up to 0x80, while 200, 100, 50 go in as C8, 64,
    // 32. In the second case 510 and the alpha of 2 clamp to FF and -5 clamps to 00.
    const std::vector<Case> cases = {
        {"255, 255, 255, 1", 0xFFFFFFFF},
        {"510, -5, 0, 2", 0xFFFF0000},
        {"200, 100, 50, 0.5", 0x80C86432},
        {"1, 1, 1, 0.5", 0x80010101},
    };
    std::string creations;
    for (size_t index = 0; index < cases.size(); ++index) {
        creations += "MInterface.Factory.CreateGameObject(\"Colour" + std::to_string(index) + "\", \"Unit_Square.png\", Real3(0, 0, 0), Real4(" +
                     cases[index].colour + "), false);\n";
    }
    const ScriptTest::GameFolder folder;
    folder.WriteProbe("class Probe : MivraComponent\n{\n  function Initialize()\n  {\n" + creations + "  }\n}\n");

    std::vector<uint32_t> packed;
    const ScriptTest::Output output = ScriptTest::RunGame(folder, 1, [&](Engine& engine, int) {
        for (size_t index = 0; index < cases.size(); ++index) {
            IEntity* object = engine.factory->FindObjectByName("Colour" + std::to_string(index));
            ASSERT_NE(object, nullptr);
            ASSERT_NE(object->sprite, nullptr);
            packed.push_back(object->sprite->GetColorRef());
        }
    });

    EXPECT_EQ(output.err, "");
    // A failed ASSERT in the callback leaves only the callback, so this check keeps the loop below
    // within packed.
    ASSERT_EQ(packed.size(), cases.size());
    for (size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(packed[index], cases[index].packed) << cases[index].colour;
    }
}

}  // namespace
