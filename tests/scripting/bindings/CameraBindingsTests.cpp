// The sprite renderer, the head and the camera as scripts use them, played headless through the
// programs beside this file.

#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/objects/IEntity.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "scripting/BindingProgram.hpp"
#include "scripting/ScriptGame.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {


TEST(CameraBindingsTest, TheProgramChecksRendererStatesColoursHeadsAndTheCamera) {
    ScriptTest::PlayBindingProgram("Camera", 3);
}

// What the program sets and scripts cannot read back, seen from the engine after its first
// frame: the planes, zoom and turn reach the current camera's projection and view while the
// picture stays 1920 x 1080 whatever the dimensions; the first four targets are kept; a head
// that a script made is its object's head until the script lets it go.
TEST(CameraBindingsTest, CameraSettingsAndScriptHeadsReachTheEngine) {
    const ScriptTest::GameFolder folder;
    folder.WriteProbe(TestSupport::ReadFile("tests/scripting/bindings/Camera.mv"));
    Platform::Matrix projection{};
    Platform::Matrix view{};
    float width = 0.0f;
    std::array<Transform*, 4> targets{};
    std::array<Transform*, 4> expectedTargets{};
    std::array<bool, 2> headed{};
    ScriptTest::RunGame(folder, 2, [&](Engine& engine, int frame) {
        const Camera* camera = GraphicsManager::Instance->GetMainCamera();
        headed[frame - 1] = engine.factory->FindObjectByName("Painted")->headController != nullptr;
        if (frame == 1) {
            projection = camera->GetProjection();
            view = camera->GetView();
            width = camera->GetWidth();
            targets = camera->GetPlayerPositions();
            for (size_t i = 0; i < expectedTargets.size(); ++i) {
                expectedTargets[i] = engine.factory->FindObjectByName("Target" + std::to_string(i))->GetTransform();
            }
        }
    });

    EXPECT_FLOAT_EQ(projection.m[0][0], 2.0f / 1920.0f * 20.0f);
    EXPECT_FLOAT_EQ(projection.m[1][1], 2.0f / 1080.0f * 20.0f);
    EXPECT_FLOAT_EQ(projection.m[2][2], 1.0f / 420.0f);
    EXPECT_FLOAT_EQ(projection.m[3][2], 20.0f / 420.0f);
    EXPECT_NEAR(view.m[0][2], 0.5f, 1e-5f);  // looking along (sin 30, 0, cos 30)
    EXPECT_FLOAT_EQ(width, 640.0f);
    EXPECT_EQ(targets, expectedTargets);
    EXPECT_EQ(headed, (std::array<bool, 2>{true, false}));
}

TEST(CameraBindingsTest, HostileProgramEndsWithNoOpsAndTheNullObjectException) {
    ScriptTest::PlayBindingProgram("CameraHostile", 2);
}

}  // namespace
