#include "SceneTestSupport.hpp"

#include "platform/graphics/RecordingDevice.hpp"
#include "presentation/graphics/SpriteBatch.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

namespace {

using namespace Platform;

// One corner of a drawn triangle, placed in the world, with everything it was drawn with but
// the world transform, which placed it.
struct DrawnCorner {
    float x;
    float y;
    float z;
    Colour colour;
    float u;
    float v;
    const Texture* texture;
    std::vector<uint32_t> states;

    bool operator==(const DrawnCorner&) const = default;
};

std::vector<uint32_t> StatesOf(const DrawRecord& draw) {
    std::vector<uint32_t> states = {static_cast<uint32_t>(draw.type), draw.vertexFormat,   draw.alphaBlendEnable, draw.sourceBlend,
                                    draw.destinationBlend,            draw.blendOperation, draw.zEnable,          draw.cullMode,
                                    draw.colourOperation,             draw.alphaOperation, draw.addressU,         draw.addressV,
                                    draw.viewport.x,                  draw.viewport.y,     draw.viewport.width,   draw.viewport.height};
    for (const Matrix* matrix : {&draw.view, &draw.projection}) {
        for (const auto& row : matrix->m) {
            for (const float value : row) {
                states.push_back(std::bit_cast<uint32_t>(value));
            }
        }
    }
    return states;
}

// Every corner of every triangle of the frame, in the order drawn.
std::vector<DrawnCorner> DrawnCorners(const FrameRecording& frame) {
    std::vector<DrawnCorner> corners;
    for (const DrawRecord& draw : frame.draws) {
        const std::vector<uint32_t> states = StatesOf(draw);
        for (uint32_t i = 0; i < draw.vertexCount; ++i) {
            const TexturedVertex vertex = frame.TexturedVertexOf(draw, i);
            const Vector3 placed = TransformCoordinate({vertex.x, vertex.y, vertex.z}, draw.world);
            corners.push_back({placed.x, placed.y, placed.z, vertex.colour, vertex.u, vertex.v, draw.texture, states});
        }
    }
    return corners;
}

class SpriteBatchTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        device = dynamic_cast<RecordingDevice*>(graphics->GetDevice());
        if (device == nullptr) {
            GTEST_SKIP() << "the graphics system draws through OpenGL";
        }
    }

    // The frame drawn with sprites batched or each on its own.
    FrameRecording Render(bool batching) {
        graphics->SetSpriteBatching(batching);
        graphics->Render();
        return device->PresentedFrame();
    }

    RecordingDevice* device = nullptr;
};

TEST_F(SpriteBatchTest, BatchedSpritesDrawTheSameTrianglesWithTheSameStatesInTheSameOrder) {
    StartCrowdedScene(600);
    RunFrame();

    const FrameRecording single = Render(false);
    const FrameRecording batched = Render(true);
    const std::vector<DrawnCorner> expected = DrawnCorners(single);
    const std::vector<DrawnCorner> actual = DrawnCorners(batched);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(actual[i] == expected[i]) << "corner " << i << " of " << expected.size();
    }
    // The background layers, some 500 sprites in runs of one texture and the overlays: far fewer
    // draws, and the text after them all the same.
    EXPECT_GT(single.draws.size(), 500u);
    EXPECT_LT(batched.draws.size(), single.draws.size() / 4);
    EXPECT_EQ(batched.calls.size() - batched.draws.size(), single.calls.size() - single.draws.size());
    EXPECT_EQ(batched.texts.size(), 1u);
    EXPECT_EQ(batched.calls.end()[-3], DeviceCall::DrawText);
}

TEST_F(SpriteBatchTest, AFullBatchGoesOutAndTheNextStartsAnew) {
    SpriteBatch batch;
    const TextureCell whole{0.0f, 0.0f, 1.0f, 1.0f};
    for (uint32_t i = 0; i < SpriteBatch::Capacity + 3; ++i) {
        batch.Add(*device, nullptr, MatrixTranslation(static_cast<float>(i), 0.0f, 0.0f), i, whole);
    }
    batch.Flush();
    batch.Flush();

    const FrameRecording& frame = device->CurrentFrame();
    ASSERT_EQ(frame.draws.size(), 2u);
    EXPECT_EQ(frame.draws[0].primitiveCount, 2 * SpriteBatch::Capacity);
    EXPECT_EQ(frame.draws[1].primitiveCount, 6u);
    // The first sprite of the second draw is the one that did not fit, at its own place.
    const TexturedVertex first = frame.TexturedVertexOf(frame.draws[1], 0);
    EXPECT_EQ(first.colour, SpriteBatch::Capacity);
    EXPECT_EQ(first.x, static_cast<float>(SpriteBatch::Capacity) - 1.0f);
}

}  // namespace
