/*
 * Checks the camera's position, its view and projection matrices, and its use of the settings. The
 * tests change a Camera and then call BuildView or BuildProjection. BuildView also updates the
 * position itself, following the owner if there is one and snapping to pixels, so GetPosition is
 * read after it. Without Initialize a camera works with its default zoom of 16.
 */
#include "GraphicsTestSupport.hpp"

#include "common/ScratchFolder.hpp"
#include "engine/data/Settings.hpp"
#include "presentation/graphics/Camera.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Platform::Matrix;

class CameraTest : public GraphicsObjectsTest {
protected:
    void TearDown() override {
        delete GlobalSettings;
        // The settings are global, so the pointer is cleared for the next test. Deleting null does
        // nothing in tests that made none.
        GlobalSettings = nullptr;
        GraphicsObjectsTest::TearDown();
    }
};

TEST_F(CameraTest, ViewSnapsThePositionToWholePixelsTowardZero) {
    // With 24 pixels to a unit, 1.03 is 24.72 pixels and is cut to 24, giving 1.0; -1.03 is cut to
    // -24, not -25. 2.5 is exactly 60 pixels and stays, and 0.02 is less than half a pixel and
    // becomes 0.
    const struct {
        float x;
        float snapped;
    } cases[] = {{1.03f, 1.0f}, {-1.03f, -1.0f}, {2.5f, 2.5f}, {0.02f, 0.0f}};
    for (const auto& test : cases) {
        Camera camera(nullptr);
        camera.SetPosition(test.x, test.x, -35.0f);
        Matrix view;
        camera.BuildView(view);

        EXPECT_FLOAT_EQ(camera.GetPosition().x, test.snapped) << test.x;
        EXPECT_FLOAT_EQ(camera.GetPosition().y, test.snapped) << test.x;
        EXPECT_FLOAT_EQ(view.m[3][0], -test.snapped) << test.x;
        EXPECT_FLOAT_EQ(view.m[3][2], 35.0f) << test.x;
    }
}

TEST_F(CameraTest, CameraOnAnObjectFollowsItsXOnlyAndLeadsItWhenFollowing) {
    IEntity* owner = MakeObject("Camera", {10.0f, 8.0f, 0.0f});
    Camera camera(owner);
    EXPECT_FLOAT_EQ(camera.GetPosition().y, 4.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().z, -35.0f);

    // Of the new position only x is taken over: 20.5 is 492 whole pixels, so snapping leaves it
    // alone, while y and z keep their values from construction.
    owner->GetTransform()->Translation = {20.5f, 100.0f, 50.0f};
    Matrix view;
    camera.BuildView(view);
    EXPECT_FLOAT_EQ(camera.GetPosition().x, 20.5f);
    EXPECT_FLOAT_EQ(camera.GetPosition().y, 4.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().z, -35.0f);

    // Following puts the camera 16 units ahead of its owner, so an x of 1.01 becomes 17.01 before
    // snapping.
    camera.SetFollowPlayers();
    owner->GetTransform()->Translation.x = 1.01f;
    camera.BuildView(view);
    // 17.01 snaps to 408 / 24 pixels.
    EXPECT_FLOAT_EQ(camera.GetPosition().x, 17.0f);
}

TEST_F(CameraTest, TurningAboutYTurnsTheView) {
    Camera camera(nullptr);
    camera.SetRotation(0.0f, 90.0f, 0.0f);
    Matrix view;
    camera.BuildView(view);

    // Looking along +x: a point ahead in x is in front of the camera.
    EXPECT_NEAR(view.m[0][2], 1.0f, 1e-6f);
    // A point ahead in z lies to the left of a camera that looks along +x.
    EXPECT_NEAR(view.m[2][0], -1.0f, 1e-6f);
}

TEST_F(CameraTest, ProjectionShowsTheVirtualScreenScaledByTheZoom) {
    Camera camera(nullptr);
    Matrix projection;
    camera.BuildProjection(projection);

    EXPECT_FLOAT_EQ(projection.m[0][0], 2.0f / 1920.0f * 16.0f);
    EXPECT_FLOAT_EQ(projection.m[1][1], 2.0f / 1080.0f * 16.0f);
    // Depth runs from -10 to 5000: z = -10 gives (-10 + 10) / 5010 = 0 and z = 5000 gives 1.
    EXPECT_FLOAT_EQ(projection.m[2][2], 1.0f / 5010.0f);
    EXPECT_FLOAT_EQ(projection.m[3][2], 10.0f / 5010.0f);
    // At zoom 16 the screen is 120 units wide: x = 60 reaches the right edge.
    EXPECT_FLOAT_EQ(60.0f * projection.m[0][0], 1.0f);

    // The dimensions do not change the scale, which still divides by 1920; only the zoom of 8
    // halves it. A depth from 0 to 100 gives 1 / 100.
    camera.SetDimensions(640.0f, 480.0f);
    camera.SetZNear(0.0f);
    camera.SetZFar(100.0f);
    camera.SetZoom(8.0f);
    camera.BuildProjection(projection);
    EXPECT_FLOAT_EQ(projection.m[0][0], 2.0f / 1920.0f * 8.0f);
    EXPECT_FLOAT_EQ(projection.m[2][2], 0.01f);
}

TEST_F(CameraTest, InitialisedCameraTakesZoomAndPixelsFromTheSettings) {
    GlobalSettings = new Settings;
    Camera level(nullptr);
    Camera defaultCamera(nullptr);
    // Initialize ties the camera to the zoom stored in the settings: a later change there shows in
    // GetZoom, and SetZoom writes to the same value. The camera that was not initialised keeps its
    // own 16.
    ASSERT_TRUE(level.Initialize());
    float* zoom = nullptr;
    ASSERT_TRUE(GlobalSettings->GetFloat("Camera Zoom Factor", zoom));

    *zoom = 32.0f;
    EXPECT_EQ(level.GetZoom(), 32.0f);
    EXPECT_EQ(defaultCamera.GetZoom(), 16.0f);
    level.SetZoom(4.0f);
    EXPECT_EQ(*zoom, 4.0f);
}

TEST_F(CameraTest, TheSettingsCaptionIsAskedForBeforeTheCameraSettings) {
    TestSupport::ScratchFolder folder;
    // Both values are present but the caption is not, so the request for the caption leaves the
    // single message. Initialize succeeds all the same.
    folder.Write("Assets/settings.json", "{\n\"Camera Zoom Factor\": 12.0,\n\"Pixels Per Unit\": 24.0\n}\n");
    TestSupport::WorkingDirectory workingDirectory(folder.Path());
    GlobalSettings = new Settings;
    // Drops whatever was reported earlier, so that the list holds the camera's own requests.
    messages.clear();
    Camera camera(nullptr);

    ASSERT_TRUE(camera.Initialize());
    EXPECT_EQ(messages, std::vector<std::string>{"Assets/settings.json: FAILED TO GET SETTING: ___ CAMERA SETTINGS ___"});
    EXPECT_EQ(camera.GetZoom(), 12.0f);
}

TEST_F(CameraTest, AFifthPlayerPositionIsIgnored) {
    Camera camera(nullptr);
    IEntity* players[5];
    for (IEntity*& player : players) {
        player = MakeObject("Player");
        camera.AddPlayerPosition(player->GetTransform());
    }

    // There are four places: the fifth player is neither stored nor put in place of the fourth.
    const std::array<Transform*, 4> positions = camera.GetPlayerPositions();
    EXPECT_EQ(positions[3], players[3]->GetTransform());
    EXPECT_EQ(std::count(positions.begin(), positions.end(), players[4]->GetTransform()), 0);
}

}  // namespace
