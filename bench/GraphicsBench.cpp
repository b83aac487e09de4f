// Frames per second of the graphics back ends drawing many sprites, each the way the sprite
// renderer draws one: the shared quad rewritten with the frame's texture coordinates and the
// colour, the sprite states set, its world matrix set, one indexed draw of two triangles. The
// recording back end runs anywhere; the OpenGL one needs a display (run under xvfb-run).
#include "platform/graphics/GraphicsAdapter.hpp"
#include "platform/graphics/RecordingDevice.hpp"
#include "platform/window/NativeWindow.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Platform;

constexpr uint32_t Width = 1600;
constexpr uint32_t Height = 900;
constexpr PresentParameters Parameters{Width, Height, BackBufferFormat::A8R8G8B8, true};

// One frame of count sprites spread over the picture, with every fourth one untextured.
void DrawFrame(GraphicsDevice& device, Texture* texture, VertexBuffer& quad, const IndexBuffer& indices, int count) {
    device.SetViewport({0, 0, Width, Height, 0.0f, 1.0f});
    device.Clear(ClearTarget | ClearZBuffer, 0xFFF57E6E, 1.0f, 0);
    device.BeginScene();
    for (int i = 0; i < count; ++i) {
        // The texture window moves a quarter to the right with each sprite and starts over after
        // 16: sprite 5 has u from 1.25 to 1.5, sprite 16 again from 0 to 0.25.
        const float column = static_cast<float>(i % 16);
        // All sprites share this one buffer, so each must be drawn before the next one locks it
        // and overwrites its corners.
        auto* vertices = static_cast<TexturedVertex*>(quad.Lock());
        const float corners[4][2] = {{column * 0.25f, 0.0f}, {column * 0.25f + 0.25f, 0.0f}, {column * 0.25f, 0.25f}, {column * 0.25f + 0.25f, 0.25f}};
        for (int corner = 0; corner < 4; ++corner) {
            vertices[corner].u = corners[corner][0];
            vertices[corner].v = corners[corner][1];
            // A different colour for each sprite. With at most 10000 sprites only the low 16 bits
            // change: sprite 9999 gets 0xFFFFD8F0, so the top byte stays 0xFF.
            vertices[corner].colour = 0xFFFFFFFF - static_cast<uint32_t>(i);
        }
        quad.Unlock();
        device.SetRenderState(RenderState::AlphaBlendEnable, 1);
        device.SetStreamSource(&quad, sizeof(TexturedVertex));
        device.SetIndices(&indices);
        device.SetVertexFormat(TexturedVertexFormat);
        // Scaled about its own origin first, then moved to a grid of 100 columns and 60 rows.
        // Sprite 1234 lands at x = 34 - 50 = -16 and y = 12 - 30 = -18. The grid holds 6000
        // places, so sprite 6000 is back on that of sprite 0.
        device.SetTransform(TransformState::World, MatrixMultiply(MatrixScaling(1.02f, 1.04f, 1.0f),
                                                                  MatrixTranslation(static_cast<float>(i % 100) - 50.0f, static_cast<float>(i / 100 % 60) - 30.0f, 0.0f)));
        device.SetTextureStageState(TextureStageState::ColourOperation, OperationModulate);
        device.SetTextureStageState(TextureStageState::AlphaOperation, OperationModulate);
        device.SetTexture(i % 4 == 3 ? nullptr : texture);
        device.SetSamplerState(SamplerState::AddressU, AddressClamp);
        device.SetSamplerState(SamplerState::AddressV, AddressClamp);
        device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
    }
    device.EndScene();
    device.Present();
}

// Makes the shared resources and sets the states that hold for the whole run before the timed
// loop, so that only DrawFrame is measured. The buffers and the texture are released on return,
// while the caller's device still exists.
void RunFrames(benchmark::State& state, GraphicsDevice& device) {
    VertexBuffer quad{4 * sizeof(TexturedVertex), TexturedVertexFormat};
    IndexBuffer indices{6};
    // Two triangles that share the edge between corners 1 and 2, in the corner order of DrawFrame.
    const uint16_t order[] = {0, 1, 2, 2, 1, 3};
    std::copy(std::begin(order), std::end(order), indices.Lock());
    std::unique_ptr<Texture> texture = device.CreateTextureFromFile("tests/presentation/graphics/fixtures/Sheet.png");
    device.SetTransform(TransformState::View, MatrixLookAtLH({0, 0, -35}, {0, 0, -34}, {0, 1, 0}));
    // 120 by 67.5 units has the 16:9 shape of the 1600 by 900 picture, so a unit is as wide as it
    // is high and the whole sprite grid lies in view.
    device.SetTransform(TransformState::Projection, MatrixOrthoLH(120.0f, 67.5f, -10.0f, 5000.0f));
    device.SetRenderState(RenderState::ZEnable, 0);
    device.SetRenderState(RenderState::CullMode, CullNone);
    device.SetRenderState(RenderState::Lighting, 0);
    device.SetRenderState(RenderState::SourceBlend, BlendSourceAlpha);
    device.SetRenderState(RenderState::DestinationBlend, BlendInverseSourceAlpha);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DrawFrame(device, texture.get(), quad, indices, count);
    }
    // One iteration is one frame, so the rate is frames over measured time: 300 frames in 2 s give
    // 150.
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void RecordingBackEnd(benchmark::State& state) {
    RecordingDevice device(Parameters);
    RunFrames(state, device);
}
BENCHMARK(RecordingBackEnd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void OpenGLBackEnd(benchmark::State& state) {
    // Declared before the adapter and the device so that it is destroyed after them.
    NativeWindow window;
    const std::unique_ptr<GraphicsAdapter> adapter =
        NativeWindow::HasDisplay() && window.Create("Quorrin", Width, Height, false, nullptr) ? GraphicsAdapter::Create() : nullptr;
    const std::unique_ptr<GraphicsDevice> device = adapter != nullptr ? adapter->CreateDevice(window, Parameters) : nullptr;
    // A device implies an adapter, so the second test never reads a null one. It turns away a
    // recording adapter, whose figures would otherwise be reported as those of OpenGL.
    if (device == nullptr || adapter->IsRecording()) {
        state.SkipWithError("no display with OpenGL 2.1: run under xvfb-run");
        return;
    }
    RunFrames(state, *device);
}
BENCHMARK(OpenGLBackEnd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
