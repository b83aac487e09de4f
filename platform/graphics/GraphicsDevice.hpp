#pragma once

#include "platform/graphics/DeviceTypes.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/IndexBuffer.hpp"
#include "platform/graphics/Matrix.hpp"
#include "platform/graphics/Texture.hpp"
#include "platform/graphics/VertexBuffer.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

// The graphics device: a fixed-function pipeline drawing triangles from vertex buffers into a
// back buffer that Present shows. The device keeps every state it is given; a back end applies
// them when it clears or draws. Transforms use row vectors (see Matrix), and the projection maps
// visible depth to 0-1. Main thread only.
class GraphicsDevice {
public:
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;
    virtual ~GraphicsDevice() = default;

    virtual DeviceStatus TestCooperativeLevel() = 0;
    // Takes new presentation parameters; the viewport becomes the whole back buffer. False when
    // the device could not be reset.
    virtual bool Reset(const PresentParameters& parameters) = 0;
    virtual PresentResult Present() = 0;

    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // Clears the viewport's rectangle of the buffers that flags name (ClearFlags).
    virtual void Clear(uint32_t flags, Colour colour, float z, uint32_t stencil) = 0;

    // Draws primitiveCount primitives from the index buffer's indices, starting at startIndex,
    // each index counted from baseVertex; the indices lie in minIndex to minIndex + vertexCount - 1.
    virtual void DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t startIndex, uint32_t primitiveCount) = 0;
    // Draws primitiveCount primitives from the vertices starting at startVertex.
    virtual void DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;

    // The texture of an image file, or null when the file is missing or cannot be decoded.
    virtual std::unique_ptr<Texture> CreateTextureFromFile(const std::string& path) = 0;
    // A font of the described face, or null when its file is missing or cannot be read.
    virtual std::unique_ptr<Font> CreateFont(const FontDescription& description) = 0;

    const PresentParameters& GetPresentParameters() const { return presentParameters; }

    const Viewport& GetViewport() const { return viewport; }
    void SetViewport(const Viewport& newViewport) { viewport = newViewport; }
    const Matrix& GetTransform(TransformState state) const { return transforms[TransformIndex(state)]; }
    void SetTransform(TransformState state, const Matrix& matrix) { transforms[TransformIndex(state)] = matrix; }
    uint32_t GetRenderState(RenderState state) const { return renderStates[static_cast<uint32_t>(state)]; }
    void SetRenderState(RenderState state, uint32_t value) { renderStates[static_cast<uint32_t>(state)] = value; }
    uint32_t GetSamplerState(SamplerState state) const { return samplerStates[static_cast<uint32_t>(state)]; }
    void SetSamplerState(SamplerState state, uint32_t value) { samplerStates[static_cast<uint32_t>(state)] = value; }
    uint32_t GetTextureStageState(TextureStageState state) const { return stageStates[static_cast<uint32_t>(state)]; }
    void SetTextureStageState(TextureStageState state, uint32_t value) { stageStates[static_cast<uint32_t>(state)] = value; }
    Texture* GetTexture() const { return texture; }
    // Null draws untextured, in the vertex colours.
    void SetTexture(Texture* newTexture) { texture = newTexture; }
    const VertexBuffer* GetStreamSource() const { return streamSource; }
    uint32_t GetStreamStride() const { return streamStride; }
    void SetStreamSource(const VertexBuffer* buffer, uint32_t stride) {
        streamSource = buffer;
        streamStride = stride;
    }
    const IndexBuffer* GetIndices() const { return indices; }
    void SetIndices(const IndexBuffer* buffer) { indices = buffer; }
    uint32_t GetVertexFormat() const { return vertexFormat; }
    void SetVertexFormat(uint32_t format) { vertexFormat = format; }

protected:
    // The states start as the original device's defaults, the viewport as the whole back buffer.
    explicit GraphicsDevice(const PresentParameters& parameters);

    // Stores the parameters and makes the viewport the whole back buffer.
    void TakePresentParameters(const PresentParameters& parameters);

    // The number of vertices that primitiveCount primitives of the type use.
    static uint32_t VertexCountOf(PrimitiveType type, uint32_t primitiveCount);

private:
    static constexpr uint32_t RenderStateCount = static_cast<uint32_t>(RenderState::BlendOperation) + 1;
    static constexpr uint32_t SamplerStateCount = static_cast<uint32_t>(SamplerState::MipFilter) + 1;
    static constexpr uint32_t StageStateCount = static_cast<uint32_t>(TextureStageState::AlphaArgument2) + 1;

    static size_t TransformIndex(TransformState state);

    PresentParameters presentParameters;
    Viewport viewport;
    std::array<Matrix, 3> transforms;  // view, projection, world
    std::array<uint32_t, RenderStateCount> renderStates{};
    std::array<uint32_t, SamplerStateCount> samplerStates{};
    std::array<uint32_t, StageStateCount> stageStates{};
    Texture* texture = nullptr;
    const VertexBuffer* streamSource = nullptr;
    uint32_t streamStride = 0;
    const IndexBuffer* indices = nullptr;
    uint32_t vertexFormat = 0;
};

}  // namespace Platform
