#pragma once

#include "platform/graphics/DeviceTypes.hpp"
#include "platform/graphics/IndexBuffer.hpp"
#include "platform/graphics/Matrix.hpp"
#include "platform/graphics/VertexBuffer.hpp"

#include <cstdint>

namespace Platform {
class GraphicsDevice;
class Texture;
}  // namespace Platform

// The part of a texture that a sprite shows, in texture coordinates.
struct TextureCell {
    float left;
    float top;
    float right;
    float bottom;
};

// The quad every sprite is drawn on, 2 x 2 world units before the object's scale: its corners
// top-left, top-right, bottom-left and bottom-right, and its two triangles.
inline constexpr Platform::Vector3 QuadCorners[4] = {{-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}};
inline constexpr uint16_t QuadTriangles[6] = {0, 1, 2, 2, 1, 3};

// Writes the colour and the cell's texture coordinates into a quad's four corners.
void PaintQuad(Platform::TexturedVertex* corners, const TextureCell& cell, Platform::Colour colour);
// Sets the states a sprite is drawn with: alpha blending, the vertices and their indices, the
// world transform, the texture modulating the vertex colour (untextured without one) and
// clamped texture addressing.
void SetSpriteStates(Platform::GraphicsDevice& device, const Platform::VertexBuffer& vertices, const Platform::IndexBuffer& indices,
                     const Platform::Matrix& world, Platform::Texture* texture);

// Draws the sprites of a render list in batches. Sprites that follow one another on one device
// with one texture share a single draw: their corners are placed in the world here instead of
// through the world transform, and the states that each of them would set are set once. A
// sprite with another device or texture, or a full batch, sends the waiting sprites out first;
// Flush sends them when the list is done. Everything a sprite is drawn with besides its texture
// is the same for every sprite, so the batches draw the same triangles with the same states in
// the same order as a draw per sprite would.
class SpriteBatch {
public:
    // Sprites per draw: as many as 16-bit indices reach.
    static constexpr uint32_t Capacity = 16384;

    SpriteBatch();

    // Adds a sprite; nothing may be drawn on the device before the next Flush.
    void Add(Platform::GraphicsDevice& device, Platform::Texture* texture, const Platform::Matrix& world, Platform::Colour colour,
             const TextureCell& cell);
    // Draws the waiting sprites.
    void Flush();

private:
    Platform::VertexBuffer vertices;
    Platform::IndexBuffer indices;
    // What the waiting sprites are drawn on and with.
    Platform::GraphicsDevice* device = nullptr;
    Platform::Texture* texture = nullptr;
    uint32_t waiting = 0;
};
