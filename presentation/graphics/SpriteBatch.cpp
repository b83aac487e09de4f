/*
 * Gathers quads in one vertex buffer and draws them through an index buffer filled once in the
 * constructor. Add sends the waiting quads out through Flush when the device, the texture or the
 * capacity demands it, then writes the new quad behind those still waiting. Flush draws them and
 * sets the count back to zero, so the next Add starts at the front of the buffer.
 */
#include "presentation/graphics/SpriteBatch.hpp"

#include "platform/graphics/GraphicsDevice.hpp"
#include "presentation/graphics/TextureModulation.hpp"

namespace {

constexpr uint32_t CornersPerQuad = 4;
constexpr uint32_t TrianglesPerQuad = 2;
constexpr uint32_t IndicesPerQuad = 6;

}  // namespace

// The coordinates follow the order of QuadCorners, so the cell's top edge lands on the corners at
// y = 1. Positions are left for the caller to fill.
void PaintQuad(Platform::TexturedVertex* corners, const TextureCell& cell, Platform::Colour colour) {
    const float coordinates[CornersPerQuad][2] = {{cell.left, cell.top}, {cell.right, cell.top}, {cell.left, cell.bottom}, {cell.right, cell.bottom}};
    for (uint32_t i = 0; i < CornersPerQuad; ++i) {
        corners[i].u = coordinates[i][0];
        corners[i].v = coordinates[i][1];
        corners[i].colour = colour;
    }
}

void SetSpriteStates(Platform::GraphicsDevice& device, const Platform::VertexBuffer& vertices, const Platform::IndexBuffer& indices,
                     const Platform::Matrix& world, Platform::Texture* texture) {
    device.SetRenderState(Platform::RenderState::AlphaBlendEnable, 1);
    device.SetStreamSource(&vertices, sizeof(Platform::TexturedVertex));
    device.SetIndices(&indices);
    device.SetVertexFormat(Platform::TexturedVertexFormat);
    device.SetTransform(Platform::TransformState::World, world);
    if (texture != nullptr) {
        SetTextureModulatesVertexColour(device);
    }
    // Set even when null, so that the texture of an earlier draw does not stay bound.
    device.SetTexture(texture);
    device.SetSamplerState(Platform::SamplerState::AddressU, Platform::AddressClamp);
    device.SetSamplerState(Platform::SamplerState::AddressV, Platform::AddressClamp);
}

// Quad 1 gets the indices 4, 5, 6, 6, 5, 7. The last quad's highest index is 16383 * 4 + 3 =
// 65535, the largest a uint16_t holds; a larger Capacity would wrap.
SpriteBatch::SpriteBatch()
    : vertices(Capacity * CornersPerQuad * sizeof(Platform::TexturedVertex), Platform::TexturedVertexFormat), indices(Capacity * IndicesPerQuad) {
    uint16_t* index = indices.Lock();
    for (uint32_t quad = 0; quad < Capacity; ++quad) {
        for (const uint16_t corner : QuadTriangles) {
            *index++ = static_cast<uint16_t>(quad * CornersPerQuad + corner);
        }
    }
    indices.Unlock();
}

void SpriteBatch::Add(Platform::GraphicsDevice& onDevice, Platform::Texture* withTexture, const Platform::Matrix& world, Platform::Colour colour,
                      const TextureCell& cell) {
    // Must come before the fields below change, since Flush draws with the stored device and
    // texture.
    if (waiting != 0 && (&onDevice != device || withTexture != texture || waiting == Capacity)) {
        Flush();
    }
    device = &onDevice;
    texture = withTexture;
    auto* corners = static_cast<Platform::TexturedVertex*>(vertices.Lock()) + waiting * CornersPerQuad;
    PaintQuad(corners, cell, colour);
    for (uint32_t i = 0; i < CornersPerQuad; ++i) {
        const Platform::Vector3 placed = Platform::TransformCoordinate(QuadCorners[i], world);
        corners[i].x = placed.x;
        corners[i].y = placed.y;
        corners[i].z = placed.z;
    }
    vertices.Unlock();
    ++waiting;
}

void SpriteBatch::Flush() {
    if (waiting == 0) {
        return;
    }
    // The corners already hold world positions; any transform but the identity would move them a
    // second time.
    SetSpriteStates(*device, vertices, indices, Platform::MatrixIdentity(), texture);
    device->DrawIndexedPrimitive(Platform::PrimitiveType::TriangleList, 0, 0, waiting * CornersPerQuad, 0, waiting * TrianglesPerQuad);
    waiting = 0;
}
