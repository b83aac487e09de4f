/*
 * Drives a RecordingDevice through its drawing interface and reads back what it wrote into its
 * FrameRecording. State setters change the device, a draw copies the state and vertices of that
 * moment into the current frame, and Present turns the current frame into the presented one. The
 * fixture gives each test a fresh device with a quad and its indices; FillQuad must run before a
 * draw, because it also binds the buffers. Textures and fonts are made by the device but owned by
 * the test, and the last test deletes the device before them.
 */
#include "platform/graphics/RecordingDevice.hpp"

#include "platform/graphics/FontFaces.hpp"
#include "platform/graphics/TestImageFiles.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

constexpr PresentParameters Parameters{800, 600, BackBufferFormat::A8R8G8B8, true};

class RecordingDeviceTest : public testing::Test {
protected:
    // Corners go top left, top right, bottom left, bottom right, so u is 1 at the odd vertices and
    // v is 1 at the last two. Calling it again overwrites the same buffers, which the draw test
    // uses to show that a recorded draw is independent of them.
    void FillQuad(Colour colour) {
        auto* vertices = static_cast<TexturedVertex*>(quad.Lock());
        vertices[0] = {-1, 1, 0, colour, 0.0f, 0.0f};
        vertices[1] = {1, 1, 0, colour, 1.0f, 0.0f};
        vertices[2] = {-1, -1, 0, colour, 0.0f, 1.0f};
        vertices[3] = {1, -1, 0, colour, 1.0f, 1.0f};
        quad.Unlock();
        uint16_t* indices = quadIndices.Lock();
        // Two triangles share the edge between vertices 1 and 2, and both run clockwise with y up,
        // so they face the same way.
        const uint16_t order[] = {0, 1, 2, 2, 1, 3};
        std::copy(std::begin(order), std::end(order), indices);
        quadIndices.Unlock();
        device.SetStreamSource(&quad, sizeof(TexturedVertex));
        device.SetIndices(&quadIndices);
        device.SetVertexFormat(TexturedVertexFormat);
    }

    // The device is handed the addresses of the two buffers below. Declared first, it is built
    // before them and destroyed after them.
    RecordingDevice device{Parameters};
    VertexBuffer quad{4 * sizeof(TexturedVertex), TexturedVertexFormat};
    IndexBuffer quadIndices{6};
};

TEST_F(RecordingDeviceTest, StartsWithTheDefaultStatesAndAWholeBackBufferViewport) {
    EXPECT_EQ(device.GetRenderState(RenderState::Lighting), 1u);
    EXPECT_EQ(device.GetRenderState(RenderState::SourceBlend), BlendOne);
    EXPECT_EQ(device.GetRenderState(RenderState::CullMode), CullCounterClockwise);
    EXPECT_EQ(device.GetSamplerState(SamplerState::AddressU), AddressWrap);
    EXPECT_EQ(device.GetTextureStageState(TextureStageState::ColourOperation), OperationModulate);
    // Nobody has set a viewport yet, so the size must come from the 800 x 600 in Parameters.
    EXPECT_EQ(device.GetViewport().width, 800u);
    EXPECT_EQ(device.GetViewport().height, 600u);
}

TEST_F(RecordingDeviceTest, DrawKeepsTheIndexedVerticesAndTheStatesOfTheMoment) {
    FillQuad(0x80FF0000);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetSamplerState(SamplerState::AddressU, AddressClamp);
    device.SetTransform(TransformState::World, MatrixTranslation(5.0f, 6.0f, 0.0f));
    device.SetViewport({10, 20, 300, 200, 0.0f, 1.0f});
    device.BeginScene();
    // Two triangles read six indices starting at index 0, and these refer to the four vertices
    // from base vertex 0.
    device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
    // Later changes do not reach what was drawn.
    FillQuad(0xFFFFFFFF);
    device.SetRenderState(RenderState::AlphaBlendEnable, 0);
    device.EndScene();

    const FrameRecording& frame = device.CurrentFrame();
    EXPECT_EQ(frame.calls, (std::vector<DeviceCall>{DeviceCall::BeginScene, DeviceCall::Draw, DeviceCall::EndScene}));
    ASSERT_EQ(frame.draws.size(), 1u);
    const DrawRecord& draw = frame.draws[0];
    EXPECT_EQ(draw.type, PrimitiveType::TriangleList);
    // The record holds one vertex per index, already looked up, so the four corners become six
    // vertices.
    EXPECT_EQ(draw.vertexCount, 6u);
    EXPECT_EQ(draw.alphaBlendEnable, 1u);
    EXPECT_EQ(draw.addressU, AddressClamp);
    // Row 3 holds the translation, so this is the x passed to MatrixTranslation.
    EXPECT_EQ(draw.world.m[3][0], 5.0f);
    EXPECT_EQ(draw.viewport.x, 10u);
    const uint32_t expectedCorners[] = {0, 1, 2, 2, 1, 3};
    for (uint32_t i = 0; i < 6; ++i) {
        const TexturedVertex vertex = frame.TexturedVertexOf(draw, i);
        EXPECT_EQ(vertex.colour, 0x80FF0000u);
        // Shows that the indices were followed in order: for i = 5 the corner is 3, which is odd,
        // so u is 1.
        EXPECT_EQ(vertex.u, expectedCorners[i] % 2 == 1 ? 1.0f : 0.0f);
    }
}

TEST_F(RecordingDeviceTest, DrawsOutsideTheBuffersAreDroppedUnrecorded) {
    FillQuad(0xFFFFFFFF);
    // Base vertex 2 pushes the highest index, 3, to vertex 5, but the buffer ends at vertex 3.
    device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 4, 0, 2);
    // Starting at index 3, two triangles need indices 3 to 8, but there are only six.
    device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 3, 2);
    // A strip of two triangles takes four vertices, here 1 to 4, one past the end.
    device.DrawPrimitive(PrimitiveType::TriangleStrip, 1, 2);
    device.SetStreamSource(nullptr, 0);
    device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);

    EXPECT_TRUE(device.CurrentFrame().draws.empty());
    // A dropped draw must not leave its vertices behind either, or the bytes would belong to no
    // record.
    EXPECT_TRUE(device.CurrentFrame().vertexBytes.empty());
}

TEST_F(RecordingDeviceTest, PresentKeepsTheFinishedFrameAndStartsAnEmptyOne) {
    // The two clears use different colours so that the checks below can tell which frame each one
    // landed in.
    device.Clear(ClearTarget | ClearZBuffer, 0xFFF57E6E, 1.0f, 0);
    EXPECT_EQ(device.Present(), PresentResult::Ok);
    device.Clear(ClearTarget, 0xFF000000, 1.0f, 0);

    ASSERT_EQ(device.PresentedFrame().clears.size(), 1u);
    EXPECT_EQ(device.PresentedFrame().clears[0].colour, 0xFFF57E6Eu);
    // The Present call is logged in the frame it finishes, not in the new one.
    EXPECT_EQ(device.PresentedFrame().calls, (std::vector<DeviceCall>{DeviceCall::Clear, DeviceCall::Present}));
    ASSERT_EQ(device.CurrentFrame().clears.size(), 1u);
    EXPECT_EQ(device.CurrentFrame().clears[0].colour, 0xFF000000u);
}

TEST_F(RecordingDeviceTest, ResetTakesTheNewBackBufferUnlessItIsMadeToFail) {
    // A small viewport is set first to show that Reset replaces it with the whole new back buffer.
    device.SetViewport({5, 5, 10, 10, 0.0f, 1.0f});
    ASSERT_TRUE(device.Reset({1920, 1080, BackBufferFormat::X8R8G8B8, false}));
    EXPECT_EQ(device.GetViewport().width, 1920u);
    EXPECT_FALSE(device.GetPresentParameters().windowed);

    device.SetResetSucceeds(false);
    EXPECT_FALSE(device.Reset(Parameters));
    EXPECT_EQ(device.GetPresentParameters().backBufferWidth, 1920u);
    // The refused reset is recorded as well, although the parameters stay those of the last
    // successful one. Neither reset starts a new frame.
    EXPECT_EQ(device.CurrentFrame().resets.size(), 2u);
}

TEST_F(RecordingDeviceTest, TexturesComeOnlyFromDecodableImagesAndAreCountedUntilDeleted) {
    const TestImageFiles files;
    // Width and height differ so that swapping them would be noticed.
    const std::string image = files.WritePng("Two.png", 2, 1, {0xFFFF0000, 0xFF0000FF});

    std::unique_ptr<Texture> texture = device.CreateTextureFromFile(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 2u);
    EXPECT_EQ(texture->GetHeight(), 1u);
    EXPECT_EQ(device.CreateTextureFromFile(files.WriteGarbage("Broken.png")), nullptr);
    EXPECT_EQ(device.CreateTextureFromFile("Assets/Textures/NoSuchTexture.png"), nullptr);
    // The two failed loads must not count, which leaves only the texture still held here.
    EXPECT_EQ(device.GetLiveTextureCount(), 1);
    texture.reset();
    EXPECT_EQ(device.GetLiveTextureCount(), 0);
}

TEST_F(RecordingDeviceTest, FontsRecordTheirTextsAndNeedTheirFaceFile) {
    std::unique_ptr<Font> font = device.CreateFont({16, 8, 700, false, "Times New Roman"});
    ASSERT_NE(font, nullptr);
    font->DrawText("LOADING QUORRIN...", {0, 0, 800, 600}, DrawTextCentre | DrawTextVerticalCentre, 0xFFFFFFFF);

    ASSERT_EQ(device.CurrentFrame().texts.size(), 1u);
    const TextRecord& text = device.CurrentFrame().texts[0];
    EXPECT_EQ(text.text, "LOADING QUORRIN...");
    EXPECT_EQ(text.rectangle.right, 800);
    // The flags are recorded as passed, and the two combined with OR must give 5.
    EXPECT_EQ(text.flags, 5u);
    EXPECT_EQ(text.font.faceName, "Times New Roman");

    // The folder is set by a free function, not on the device, so it also applies to tests that
    // run later.
    SetFontFolder("/nonexistent-font-folder");
    EXPECT_EQ(device.CreateFont({32, 24, 0, false, "Arial"}), nullptr);
    // Replaces the missing folder before the next test. The check above is an EXPECT, not an
    // ASSERT, so this line runs even when that check fails.
    SetFontFolder("");
}

// A device deleted before its textures and fonts leaves them safe to use and delete.
TEST(RecordingDeviceLifetime, TexturesAndFontsOutliveTheirDevice) {
    const TestImageFiles files;
    auto device = std::make_unique<RecordingDevice>(Parameters);
    std::unique_ptr<Texture> texture = device->CreateTextureFromFile(files.WritePng("One.png", 1, 1, {0xFFFFFFFF}));
    std::unique_ptr<Font> font = device->CreateFont({16, 8, 700, false, "Arial"});
    device.reset();

    // Nothing is left to record into, so there is no result to compare; the test passes if drawing
    // and both deletions finish without a crash.
    font->DrawText("late", {0, 0, 10, 10}, 0, 0xFFFFFFFF);
    font.reset();
    texture.reset();
}

}  // namespace
