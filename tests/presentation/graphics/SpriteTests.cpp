/*
 * Checks how a sprite steps through its frames, which cell of the texture it draws, how it pauses
 * and when it owns its texture. Sprites with a null texture are enough for everything but
 * ownership. FramesOver lists the frames a run of updates leads to, and DrawnCorners draws on a
 * recording device and reads the texture coordinates back from the recorded draw. The latter works
 * only because SetUp has filled the index buffer.
 */
#include "GraphicsTestSupport.hpp"

#include "platform/graphics/RecordingDevice.hpp"
#include "presentation/graphics/Sprite.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace Platform;

struct Cell {
    unsigned row;
    unsigned column;
};

// The frame is noted after each update, so the sprite's first frame is not in the list: a sprite
// of three frames starting at 0 gives 1, 2, 0, 1.
std::vector<unsigned> FramesOver(Sprite& sprite, float dt, int updates) {
    std::vector<unsigned> frames;
    for (int i = 0; i < updates; ++i) {
        sprite.Update(dt);
        frames.push_back(sprite.GetCurrentFrame());
    }
    return frames;
}

class SpriteTest : public testing::Test {
protected:
    // The texture coordinates of the quad's four corners as the sprite draws them.
    std::vector<std::pair<float, float>> DrawnCorners(const Sprite& sprite) {
        sprite.Draw(device, MatrixIdentity(), 0xFFFFFFFF, quad, indices);
        const FrameRecording& frame = device.CurrentFrame();
        // The last record is the draw just made, so a test may draw several sprites in the same
        // recorded frame.
        const DrawRecord& draw = frame.draws.back();
        std::vector<std::pair<float, float>> corners;
        // The indices 0, 1, 2, 2, 1, 3 reach corner 3 last.
        for (uint32_t i : {0u, 1u, 2u, 5u}) {
            const TexturedVertex vertex = frame.TexturedVertexOf(draw, i);
            corners.emplace_back(vertex.u, vertex.v);
        }
        return corners;
    }

    void SetUp() override {
        // Two triangles that share corners 1 and 2 make up the quad; DrawnCorners depends on this
        // order when it picks index 5 for corner 3.
        const uint16_t order[] = {0, 1, 2, 2, 1, 3};
        std::copy(std::begin(order), std::end(order), indices.Lock());
    }

    RecordingDevice device{{800, 600, BackBufferFormat::A8R8G8B8, true}};
    VertexBuffer quad{4 * sizeof(TexturedVertex), TexturedVertexFormat};
    IndexBuffer indices{6};
};

TEST_F(SpriteTest, OneFrameSpriteShowsTheWholeTextureAndNeverAdvances) {
    Sprite sprite(nullptr, "Core.png", 0, 0, 1, 0.1f, "idle");

    // Each update lasts ten frame times, and the sprite still stays on frame 0.
    EXPECT_EQ(FramesOver(sprite, 1.0f, 3), (std::vector<unsigned>{0, 0, 0}));
    EXPECT_EQ(DrawnCorners(sprite), (std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}));
}

TEST_F(SpriteTest, FramesAdvanceOnePerElapsedFrameTimeAndWrapToFrameZero) {
    const struct {
        unsigned firstFrame;
        unsigned totalFrames;
        float dt;
        std::vector<unsigned> frames;
    } cases[] = {
        // Three frames: after frame 2 the animation starts again at 0.
        {0, 3, 0.1f, {1, 2, 0, 1}},
        // Starting at frame 5, the animation wraps to frame 0, not to its first frame.
        {5, 7, 0.1f, {6, 0, 1, 2}},
        // A long frame still advances only one frame.
        {0, 16, 0.25f, {1, 2, 3, 4}},
        // Less than the frame time: the frame holds until the time adds up.
        {0, 4, 0.06f, {0, 1, 1, 2}},
    };
    for (const auto& test : cases) {
        // The last frame is always total - 1 here, so the wrap happens at the end of the sheet.
        Sprite sprite(nullptr, "sheet", test.firstFrame, test.totalFrames - 1, test.totalFrames, 0.1f, "idle");
        EXPECT_EQ(FramesOver(sprite, test.dt, 4), test.frames) << "first frame " << test.firstFrame << ", " << test.totalFrames << " frames";
    }
}

TEST_F(SpriteTest, EachFrameShowsItsCellOfTheFourByFourGridInset) {
    // A three-frame sheet has three columns: frame 2 is the third cell of the top row.
    Sprite three(nullptr, "sheet", 0, 2, 3, 0.1f, "idle");
    three.SetFrame(2);
    EXPECT_EQ(three.GetRow(), 0u);
    EXPECT_EQ(three.GetColumn(), 2u);
    // A cell is a quarter of the texture even with three columns: column 2 spans 0.5 to 0.75, and
    // an inset of 0.005 on each side leaves 0.505 to 0.745. The floats are compared exactly, so
    // even reordering the sprite's arithmetic can break this check.
    EXPECT_EQ(DrawnCorners(three), (std::vector<std::pair<float, float>>{{0.505f, 0.005f}, {0.745f, 0.005f}, {0.505f, 0.245f}, {0.745f, 0.245f}}));

    // Frame 6 of a 16-frame sheet: row 1, column 2.
    Sprite sheet(nullptr, "sheet", 0, 15, 16, 0.1f, "idle");
    // Six updates of one frame time lead to frame 6: 6 / 4 = row 1 and 6 % 4 = column 2.
    FramesOver(sheet, 0.1f, 6);
    EXPECT_EQ(DrawnCorners(sheet), (std::vector<std::pair<float, float>>{{0.505f, 0.255f}, {0.745f, 0.255f}, {0.505f, 0.495f}, {0.745f, 0.495f}}));
}

TEST_F(SpriteTest, DrawTintsTheQuadAndSetsTheSpriteStates) {
    Sprite sprite(nullptr, "sheet", 0, 0, 1, 0.1f, "idle");
    sprite.Draw(device, MatrixTranslation(1, 2, 3), 0x80FF0000, quad, indices);

    const DrawRecord& draw = device.CurrentFrame().draws.back();
    EXPECT_EQ(draw.texture, nullptr);
    EXPECT_EQ(draw.alphaBlendEnable, 1u);
    EXPECT_EQ(draw.addressU, AddressClamp);
    EXPECT_EQ(draw.addressV, AddressClamp);
    EXPECT_EQ(draw.world.m[3][2], 3.0f);
    EXPECT_EQ(draw.primitiveCount, 2u);
    // Index 5 is the last vertex of the second triangle, so the tint has reached the far corner of
    // the quad.
    EXPECT_EQ(device.CurrentFrame().TexturedVertexOf(draw, 5).colour, 0x80FF0000u);
}

TEST_F(SpriteTest, PauseAtAcceptsOnlyFramesOfTheSpritesRange) {
    // The range is 2 to 5 with both ends included. Frames 1 and 6 exist on the eight-frame sheet
    // but are refused, and the sprite stays where it was.
    Sprite sprite(nullptr, "sheet", 2, 5, 8, 0.1f, "idle");

    sprite.PauseAt(2);
    EXPECT_EQ(sprite.GetCurrentFrame(), 2u);
    EXPECT_TRUE(sprite.Paused);
    sprite.PauseAt(5);
    EXPECT_EQ(sprite.GetCurrentFrame(), 5u);

    testing::internal::CaptureStdout();
    sprite.PauseAt(6);
    sprite.PauseAt(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Unacceptable frame number on PauseAt(6)\n\nERROR: Unacceptable frame number on PauseAt(1)\n\n");
    EXPECT_EQ(sprite.GetCurrentFrame(), 5u);
    // A paused sprite holds.
    sprite.Update(1.0f);
    EXPECT_EQ(sprite.GetCurrentFrame(), 5u);
}

// A definition without frames has no columns to divide by; it is placed as a one-column sheet.
TEST_F(SpriteTest, SheetWithoutFramesCanStillBePlaced) {
    Sprite sprite(nullptr, "sheet", 0, 0, 0, 0.1f, "idle");
    sprite.SetFrame(3);
    // Frame 0 is the whole range, so this is accepted and the sprite is placed at frame 0 again
    // after the SetFrame above.
    sprite.PauseAt(0);

    EXPECT_EQ(sprite.GetRow(), 0u);
    EXPECT_EQ(sprite.GetColumn(), 0u);
}

TEST_F(SpriteTest, SpriteLoadedWithATextureOwnsIt) {
    std::unique_ptr<Texture> texture = device.CreateTextureFromFile(SheetPath);
    ASSERT_NE(texture, nullptr);
    {
        // Passing the unique_ptr hands the texture over, so ReleaseTexture frees it and leaves a
        // null pointer.
        Sprite sprite(std::move(texture), SheetPath, 0, 15, 16, 0.1f, "idle");
        EXPECT_EQ(device.GetLiveTextureCount(), 1);
        sprite.ReleaseTexture();
        EXPECT_EQ(sprite.GetTexture(), nullptr);
        EXPECT_EQ(device.GetLiveTextureCount(), 0);
    }
    std::unique_ptr<Texture> shared = device.CreateTextureFromFile(SheetPath);
    {
        // A raw pointer is only borrowed: ReleaseTexture leaves it in place.
        Sprite sprite(shared.get(), "Sheet.png", 0, 15, 16, 0.1f, "idle");
        sprite.ReleaseTexture();
        EXPECT_EQ(sprite.GetTexture(), shared.get());
    }
    // The end of the borrowing sprite has not freed the texture either; shared still owns it.
    EXPECT_EQ(device.GetLiveTextureCount(), 1);
}

}  // namespace
