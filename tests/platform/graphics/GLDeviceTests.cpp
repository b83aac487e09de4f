#include "common/GLPixels.hpp"
#include "platform/graphics/GraphicsAdapter.hpp"
#include "platform/graphics/TestImageFiles.hpp"
#include "platform/window/NativeWindow.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace Platform;

constexpr int Width = 320;
constexpr int Height = 240;
constexpr Colour Background = 0xFF204060;

using TestSupport::Pixel;

// The back buffer's pixel at column x and row y, rows counted from the top.
Pixel ReadPixel(int x, int y) { return TestSupport::ReadPixel(x, y, Height); }

void ExpectPixel(int x, int y, Pixel expected) {
    TestSupport::ExpectColour(ReadPixel(x, y), expected, "at " + std::to_string(x) + ", " + std::to_string(y));
}

bool IsBackground(const Pixel& pixel) { return pixel.red == 0x20 && pixel.green == 0x40 && pixel.blue == 0x60; }

// A frame drawn through OpenGL under a real display (Xvfb with Mesa in the GL test run); the
// test skips itself where no display can be opened.
class GLDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!NativeWindow::HasDisplay() || !window.Create("Quorrin", Width, Height, false, nullptr)) {
            GTEST_SKIP() << "no display";
        }
        adapter = GraphicsAdapter::Create();
        ASSERT_NE(adapter, nullptr);
        device = adapter->CreateDevice(window, {Width, Height, BackBufferFormat::A8R8G8B8, true});
        if (device == nullptr) {
            GTEST_SKIP() << "no OpenGL 2.1";
        }
    }

    // The quad of the sprites: 2 x 2 units around the origin.
    void FillQuad(Colour colour, float uRight) {
        auto* vertices = static_cast<TexturedVertex*>(quad.Lock());
        vertices[0] = {-1, 1, 0, colour, 0.0f, 0.0f};
        vertices[1] = {1, 1, 0, colour, uRight, 0.0f};
        vertices[2] = {-1, -1, 0, colour, 0.0f, 1.0f};
        vertices[3] = {1, -1, 0, colour, uRight, 1.0f};
        quad.Unlock();
    }

    NativeWindow window;
    std::unique_ptr<GraphicsAdapter> adapter;
    std::unique_ptr<GraphicsDevice> device;
    VertexBuffer quad{4 * sizeof(TexturedVertex), TexturedVertexFormat};
    IndexBuffer indices{6};
};

TEST_F(GLDeviceTest, DrawsClearColourTexturedSpritesAndClippedText) {
    const TestImageFiles files;
    // Left texel red, right texel blue.
    std::unique_ptr<Texture> texture = device->CreateTextureFromFile(files.WritePng("RedBlue.png", 2, 1, {0xFFFF0000, 0xFF0000FF}));
    ASSERT_NE(texture, nullptr);
    std::unique_ptr<Font> font = device->CreateFont({32, 0, 700, false, "Arial"});
    ASSERT_NE(font, nullptr);
    const uint16_t order[] = {0, 1, 2, 2, 1, 3};
    std::copy(std::begin(order), std::end(order), indices.Lock());

    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::CullMode, CullNone);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SourceBlend, BlendSourceAlpha);
    device->SetRenderState(RenderState::DestinationBlend, BlendInverseSourceAlpha);
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetSamplerState(SamplerState::MagFilter, FilterLinear);
    device->SetSamplerState(SamplerState::AddressU, AddressClamp);
    device->SetSamplerState(SamplerState::AddressV, AddressClamp);
    device->SetTextureStageState(TextureStageState::AlphaOperation, OperationModulate);
    device->SetTextureStageState(TextureStageState::AlphaArgument2, ArgumentDiffuse);
    // One world unit is one pixel, the origin in the middle of the back buffer; the camera stands
    // in front of the sprites, as the game's camera does.
    device->SetTransform(TransformState::View, MatrixLookAtLH({0, 0, -35}, {0, 0, -34}, {0, 1, 0}));
    device->SetTransform(TransformState::Projection, MatrixOrthoLH(Width, Height, -10.0f, 5000.0f));
    device->SetStreamSource(&quad, sizeof(TexturedVertex));
    device->SetIndices(&indices);
    device->SetVertexFormat(TexturedVertexFormat);

    device->BeginScene();
    device->Clear(ClearTarget | ClearZBuffer, Background, 1.0f, 0);
    // A textured sprite 80 x 80 pixels, left of the middle.
    FillQuad(0xFFFFFFFF, 1.0f);
    device->SetTexture(texture.get());
    device->SetTransform(TransformState::World, MatrixMultiply(MatrixScaling(40, 40, 1), MatrixTranslation(-80, 0, 0)));
    device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
    // An untextured sprite in green at half alpha, right of the middle.
    FillQuad(0x8000FF00, 1.0f);
    device->SetTexture(nullptr);
    device->SetTransform(TransformState::World, MatrixMultiply(MatrixScaling(20, 20, 1), MatrixTranslation(80, 0, 0)));
    device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
    // White text in a rectangle at the top; what would reach below it is clipped.
    font->DrawText("MMMM\nMMMM", {0, 0, Width, 20}, DrawTextCentre, 0xFFFFFFFF);
    device->EndScene();

    ExpectPixel(5, 230, {0x20, 0x40, 0x60});
    // The sprite covers columns 40-119 and rows 80-159: red on the left, blue on the right.
    ExpectPixel(50, 120, {255, 0, 0});
    ExpectPixel(110, 120, {0, 0, 255});
    ExpectPixel(35, 120, {0x20, 0x40, 0x60});
    // Half green over the background.
    ExpectPixel(240, 120, {0x10, 0xA0, 0x30});

    int textPixels = 0;
    int clippedPixels = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < Width; ++x) {
            const bool drawn = !IsBackground(ReadPixel(x, y));
            textPixels += drawn && y < 20 ? 1 : 0;
            clippedPixels += drawn && y >= 20 ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 50);
    EXPECT_EQ(clippedPixels, 0);
    EXPECT_EQ(device->Present(), PresentResult::Ok);
}

TEST_F(GLDeviceTest, ClearFillsOnlyTheViewport) {
    device->BeginScene();
    device->Clear(ClearTarget, 0xFF000000, 1.0f, 0);
    device->SetViewport({100, 50, 20, 10, 0.0f, 1.0f});
    device->Clear(ClearTarget, 0xFFFFFFFF, 1.0f, 0);
    device->EndScene();

    ExpectPixel(100, 50, {255, 255, 255});
    ExpectPixel(119, 59, {255, 255, 255});
    ExpectPixel(99, 50, {0, 0, 0});
    ExpectPixel(120, 59, {0, 0, 0});
    ExpectPixel(100, 60, {0, 0, 0});
}

// Particles are drawn as triangle strips whose blending comes from their emitter's data: here
// source colour times itself plus or minus destination colour times itself.
TEST_F(GLDeviceTest, DrawsTriangleStripsWithTheBlendFactorsAndOperationGiven) {
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::CullMode, CullNone);
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SourceBlend, BlendSourceColour);
    device->SetRenderState(RenderState::DestinationBlend, BlendDestinationColour);
    device->SetTransform(TransformState::View, MatrixLookAtLH({0, 0, -35}, {0, 0, -34}, {0, 1, 0}));
    device->SetTransform(TransformState::Projection, MatrixOrthoLH(Width, Height, -10.0f, 5000.0f));
    device->SetTexture(nullptr);
    device->SetStreamSource(&quad, sizeof(TexturedVertex));
    device->SetVertexFormat(TexturedVertexFormat);
    FillQuad(0xFF808080, 1.0f);

    device->BeginScene();
    device->Clear(ClearTarget | ClearZBuffer, Background, 1.0f, 0);
    const struct {
        uint32_t operation;
        float x;
    } strips[] = {{BlendOperationAdd, -80}, {BlendOperationSubtract, 80}};
    for (const auto& strip : strips) {
        device->SetRenderState(RenderState::BlendOperation, strip.operation);
        device->SetTransform(TransformState::World, MatrixMultiply(MatrixScaling(20, 20, 1), MatrixTranslation(strip.x, 0, 0)));
        device->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
    }
    device->SetRenderState(RenderState::BlendOperation, BlendOperationAdd);
    device->EndScene();

    // Each channel: 128/255 squared, and the background's channel squared.
    const auto blend = [](int background, int sign) {
        const double source = 128.0 / 255.0;
        const double destination = background / 255.0;
        return static_cast<int>(std::clamp(sign * destination * destination + source * source, 0.0, 1.0) * 255.0 + 0.5);
    };
    ExpectPixel(80, 120, {blend(0x20, 1), blend(0x40, 1), blend(0x60, 1)});
    ExpectPixel(240, 120, {blend(0x20, -1), blend(0x40, -1), blend(0x60, -1)});
    ExpectPixel(160, 120, {0x20, 0x40, 0x60});
}

}  // namespace
