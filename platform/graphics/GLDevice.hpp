#pragma once

#include "platform/graphics/GraphicsDevice.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace Platform {

struct GLDeviceLink;

// A rectangle of the window's drawable pixels as OpenGL counts them: x from the left, y from
// the bottom.
struct DrawableRectangle {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The device on an OpenGL 2.1 context of an SDL window, drawing with the fixed-function
// pipeline from client-side arrays. In a window the back buffer is stretched over the window's
// drawable area; fullscreen it is that area. It is never lost.
class GLDevice : public GraphicsDevice {
public:
    static constexpr size_t AppliedRenderStateCount = 8;
    static constexpr size_t AppliedStageStateCount = 6;

    // Null when the window has no OpenGL 2.1 context to give.
    static std::unique_ptr<GLDevice> Create(SDL_Window* window, const PresentParameters& parameters);
    ~GLDevice() override;

    DeviceStatus TestCooperativeLevel() override { return DeviceStatus::Ok; }
    bool Reset(const PresentParameters& parameters) override;
    PresentResult Present() override;

    void BeginScene() override;
    void EndScene() override {}
    void Clear(uint32_t flags, Colour colour, float z, uint32_t stencil) override;

    void DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                              uint32_t primitiveCount) override;
    void DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;

    std::unique_ptr<Texture> CreateTextureFromFile(const std::string& path) override;
    std::unique_ptr<Font> CreateFont(const FontDescription& description) override;

    // A rectangle of back-buffer pixels in drawable pixels.
    DrawableRectangle ToDrawable(int32_t left, int32_t top, int32_t width, int32_t height) const;
    // Gives OpenGL the device's viewport; the fonts draw inside it.
    void ApplyViewport();
    // A deleted texture may have been the bound one.
    void ForgetTexture(uint32_t name);

private:
    GLDevice(SDL_Window* window, void* context, const PresentParameters& parameters);

    void ReadDrawableSize();
    void TakeParameters(const PresentParameters& parameters);
    void ApplyRenderStates();
    void ApplyTransforms();
    void ApplyTexture();
    // Sets the vertex arrays so that index i reads vertex firstVertex + i; false when the
    // vertices from firstVertex + lowest to firstVertex + highest are not all in the buffer.
    bool SetVertexArrays(int64_t firstVertex, uint32_t lowest, uint32_t highest);
    void Draw(PrimitiveType type, uint32_t vertexCount, const uint16_t* indices);

    SDL_Window* window;
    void* context;
    std::shared_ptr<GLDeviceLink> link;
    int32_t drawableWidth = 0;
    int32_t drawableHeight = 0;
    // What OpenGL was last given, so that unchanged states are not given again.
    DrawableRectangle appliedViewport{-1, -1, -1, -1};
    float appliedMinZ = -1.0f;
    float appliedMaxZ = -1.0f;
    std::array<uint32_t, AppliedRenderStateCount> appliedRenderStates;
    std::array<uint32_t, AppliedStageStateCount> appliedStageStates;
    Matrix appliedWorld{};
    Matrix appliedView{};
    Matrix appliedProjection{};
    bool transformsApplied = false;
    uint32_t boundTexture = 0;
    bool texturing = false;
    // Vertex colours turned from the device's packing into OpenGL's byte order.
    std::vector<uint32_t> colours;
};

}  // namespace Platform
