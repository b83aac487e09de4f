#include "SceneTestSupport.hpp"

#include "platform/graphics/RecordingDevice.hpp"
#include "presentation/graphics/ParallaxBG.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

using Layer = ParallaxBG::Layer;

class ParallaxBGTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        device = dynamic_cast<Platform::RecordingDevice*>(graphics->GetDevice());
        ASSERT_NE(device, nullptr);
    }

    ParallaxBG* Background() { return static_cast<ParallaxBG*>(Find("Camera").GetComponent(ComponentType::ParallaxBG)); }

    Transform& LayerTransform(Layer layer) { return *Background()->GetLayerObject(layer)->GetTransform(); }

    std::array<float, ParallaxBG::LayerCount> LayerXs() {
        std::array<float, ParallaxBG::LayerCount> xs{};
        for (int layer = 0; layer < ParallaxBG::LayerCount; ++layer) {
            xs[layer] = LayerTransform(static_cast<Layer>(layer)).Translation.x;
        }
        return xs;
    }

    Platform::RecordingDevice* device = nullptr;
};

TEST_F(ParallaxBGTest, GameplayLevelsPutTheSixLayerSpritesAroundTheBackgroundObjectBackToFront) {
    StartScene();
    ParallaxBG* background = Background();
    ASSERT_NE(background, nullptr);

    // The back layer is drawn first, the fore layer last; the two sprites of a layer share its image.
    const Layer drawOrder[] = {ParallaxBG::BackA, ParallaxBG::BackB, ParallaxBG::MiddleA, ParallaxBG::MiddleB, ParallaxBG::ForeA, ParallaxBG::ForeB};
    ASSERT_EQ(graphics->GetBackgrounds().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(graphics->GetBackgrounds()[i], background->GetLayerObject(drawOrder[i])->sprite) << i;
    }
    const auto texture = [&](Layer layer) { return background->GetLayerObject(layer)->sprite->GetCurrentSprite()->GetTexture(); };
    EXPECT_NE(texture(ParallaxBG::ForeA), nullptr);
    EXPECT_EQ(texture(ParallaxBG::ForeA), texture(ParallaxBG::ForeB));
    EXPECT_NE(texture(ParallaxBG::ForeA), texture(ParallaxBG::MiddleA));
    EXPECT_NE(texture(ParallaxBG::MiddleA), texture(ParallaxBG::BackA));

    // The owner stands at (0, 10). Each sprite is 32 x 40 stretched by its renderer (x 1.02,
    // y 1.04); B sprites stand 64 to the right; Initialize lifts and widens them.
    const struct {
        Layer layer;
        float x, y, scaleX, scaleY;
    } placed[] = {
        {ParallaxBG::ForeA, 0.0f, 23.5f, 32.64f * 1.6f * -1.2f, 41.6f},
        {ParallaxBG::ForeB, 64.0f, 23.5f, 32.64f, 41.6f},
        {ParallaxBG::MiddleA, 0.0f, 24.5f, 32.64f * -1.2f, 41.6f},
        {ParallaxBG::MiddleB, 64.0f, 22.5f, 32.64f, 41.6f},
        {ParallaxBG::BackA, 0.0f, 46.5f, 65.28f, 62.4f},
        {ParallaxBG::BackB, 64.0f, 46.5f, 65.28f, 62.4f},
    };
    for (const auto& layer : placed) {
        const Transform& transform = LayerTransform(layer.layer);
        EXPECT_FLOAT_EQ(transform.Translation.x, layer.x) << layer.layer;
        EXPECT_FLOAT_EQ(transform.Translation.y, layer.y) << layer.layer;
        EXPECT_FLOAT_EQ(transform.Scale.x, layer.scaleX) << layer.layer;
        EXPECT_FLOAT_EQ(transform.Scale.y, layer.scaleY) << layer.layer;
        EXPECT_FLOAT_EQ(transform.Scale.z, 10.0f) << layer.layer;
    }

    // The layers are drawn before everything else, the two sprites of a layer in one draw.
    graphics->Render();
    const std::vector<Platform::DrawRecord>& draws = device->PresentedFrame().draws;
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].texture, texture(ParallaxBG::BackA));
    EXPECT_EQ(draws[0].primitiveCount, 4u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ParallaxBGTest, MiddleAndBackLayersFollowTheOwnerAtTheirSpeedsAndFarLayersJumpAcross) {
    StartScene();
    IEntity& camera = Find("Camera");
    float* backgroundSpeed = nullptr;
    ASSERT_TRUE(GlobalSettings->GetFloat("Background Speed", backgroundSpeed));
    using Xs = std::array<float, ParallaxBG::LayerCount>;
    // Layers in the order fore A, fore B, middle A, middle B, back A, back B.
    const struct {
        float ownerX;
        float backgroundSpeed;
        Xs layers;
    } steps[] = {
        // Half and a quarter of the owner's step; the fore layer stays.
        {10.0f, 0.25f, {0.0f, 64.0f, 5.0f, 69.0f, 2.5f, 66.5f}},
        // A changed setting acts at the next update.
        {20.0f, 1.0f, {0.0f, 64.0f, 10.0f, 74.0f, 12.5f, 76.5f}},
        // Sprites more than 100 behind jump 192 ahead, then scroll.
        {150.0f, 1.0f, {192.0f, 64.0f, 267.0f, 139.0f, 334.5f, 206.5f}},
        // Sprites more than 100 ahead jump 192 back.
        {-100.0f, 1.0f, {0.0f, -128.0f, -50.0f, -178.0f, -107.5f, -235.5f}},
    };
    for (const auto& step : steps) {
        *backgroundSpeed = step.backgroundSpeed;
        camera.GetTransform()->Translation.x = step.ownerX;
        camera.Update(FrameTime);
        EXPECT_EQ(LayerXs(), step.layers) << "owner at " << step.ownerX;
    }
}

TEST_F(ParallaxBGTest, MenuLevelsHaveNoBackgroundAndDestroyingOneTakesItsLayersAndImagesAway) {
    GameState = MenuState;
    factory->LoadLevel("Scene");
    EXPECT_EQ(Background(), nullptr);
    EXPECT_TRUE(graphics->GetBackgrounds().empty());
    factory->UnloadLevel();

    const int32_t texturesBefore = device->GetLiveTextureCount();
    GameState = GameplayState;
    StartScene();
    EXPECT_EQ(device->GetLiveTextureCount(), texturesBefore + 3);
    factory->UnloadLevel();
    EXPECT_TRUE(graphics->GetBackgrounds().empty());
    EXPECT_EQ(device->GetLiveTextureCount(), texturesBefore);
}

TEST_F(ParallaxBGTest, LayerImagesThatCannotBeLoadedAreReportedAndDrawnUntextured) {
    // A master list with a fore layer, a back layer whose image is missing and no middle layer.
    const TestSupport::ScratchFolder folder("parallax");
    folder.Write("Assets/master.json", "{\n\"backgrounds\": {\n"
                                       "\"fore\": {\n\"path\": \"" + (sceneFolder / "Assets/Textures/Fore.png").string() + "\"\n},\n"
                                       "\"back\": {\n\"path\": \"Assets/Textures/Missing.png\"\n}\n}\n}\n");
    const TestSupport::WorkingDirectory inFolder(folder.Path());
    IEntity* owner = new (AllocateEntity()) IEntity(0, {}, {}, {1.0f, 1.0f, 1.0f}, "Untagged", "Owner", true);

    auto* background = new ParallaxBG(owner);
    ASSERT_TRUE(owner->AddComponent(ComponentType::ParallaxBG, background));

    EXPECT_EQ(messages, (std::vector<std::string>{"FAILED TO LOAD TEXTURE: ", "FAILED TO LOAD TEXTURE: Assets/Textures/Missing.png"}));
    const auto texture = [&](Layer layer) { return background->GetLayerObject(layer)->sprite->GetCurrentSprite()->GetTexture(); };
    EXPECT_NE(texture(ParallaxBG::ForeB), nullptr);
    EXPECT_EQ(texture(ParallaxBG::MiddleB), nullptr);
    EXPECT_EQ(texture(ParallaxBG::BackA), nullptr);
    EXPECT_EQ(graphics->GetBackgrounds().size(), 6u);
    owner->~IEntity();
    FreeEntity(owner);
    EXPECT_TRUE(graphics->GetBackgrounds().empty());
}

}  // namespace
