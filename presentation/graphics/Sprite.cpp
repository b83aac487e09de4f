/*
 * Draws a whole texture or one cell of a sheet on a quad that the caller supplies. Update and
 * SetFrame choose the current frame, PlaceFrame turns it into a row and a column, and Draw reads
 * only those two. The texture is either borrowed or owned, but drawing goes through the same raw
 * pointer in both cases.
 */
#include "presentation/graphics/Sprite.hpp"

#include "platform/graphics/GraphicsDevice.hpp"
#include "presentation/graphics/TextureModulation.hpp"
#include "script/vm/LiveObjects.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Every sheet is laid out on a grid of 4 x 4 cells, each a quarter of the texture.
constexpr unsigned GridColumns = 4;
constexpr float CellSize = 0.25f;
// Keeps the neighbouring cell's edge out of the filtered picture.
constexpr float CellInset = 0.005f;

}  // namespace

Sprite::Sprite(Platform::Texture* texture, const std::string& name, unsigned firstFrame, unsigned lastFrame, unsigned totalFrames,
               float timePerFrame, const std::string& stateName)
    : TimePerFrame(timePerFrame),
      name(name),
      texture(texture),
      stateName(stateName),
      currentFrame(firstFrame),
      totalFrames(totalFrames),
      firstFrame(firstFrame),
      lastFrame(lastFrame),
      row(firstFrame / GridColumns),
      // A sheet without frames still has one column, so that frames can be placed at all.
      columns(std::max(std::min(totalFrames, GridColumns), 1u)),
      column(firstFrame % GridColumns) {
    // The owning constructor delegates to this one, so a sprite is added once and the destructor's
    // Remove matches it.
    Mivra::LiveObjects::Add(this);
}

Sprite::Sprite(std::unique_ptr<Platform::Texture> texture, const std::string& name, unsigned firstFrame, unsigned lastFrame,
               unsigned totalFrames, float timePerFrame, const std::string& stateName)
    : Sprite(texture.get(), name, firstFrame, lastFrame, totalFrames, timePerFrame, stateName) {
    // The raw pointer was taken before this move and stays valid, since the same texture only
    // changes its holder.
    ownedTexture = std::move(texture);
}

Sprite::~Sprite() { Mivra::LiveObjects::Remove(this); }

void Sprite::Update(float dt) {
    // While paused the timer stands still too, so the frame later continues with the time it had
    // left.
    if (totalFrames <= 1 || Paused) {
        return;
    }
    frameTimer += dt;
    if (frameTimer >= TimePerFrame) {
        ++currentFrame;
        // Time beyond the limit is dropped and a call moves at most one frame: with 0.1 s per
        // frame, a dt of 0.35 advances by one.
        frameTimer = 0.0f;
        if (currentFrame >= totalFrames) {
            currentFrame = 0;
        }
        PlaceFrame();
    }
}

// The frame is not checked here; PauseAt checks its own before calling.
void Sprite::SetFrame(unsigned frame) {
    currentFrame = frame;
    PlaceFrame();
}

void Sprite::PauseAt(unsigned frame) {
    // Both ends are allowed. A refused frame leaves the picture and the paused state unchanged.
    if (frame < firstFrame || frame > lastFrame) {
        std::printf("ERROR: Unacceptable frame number on PauseAt(%u)\n\n", frame);
        return;
    }
    SetFrame(frame);
    Paused = true;
}

void Sprite::Draw(Platform::GraphicsDevice& device, const Platform::Matrix& world, Platform::Colour colour, Platform::VertexBuffer& quadVertices,
                  const Platform::IndexBuffer& quadIndices) const {
    float left = 0.0f;
    float right = 1.0f;
    float top = 0.0f;
    float bottom = 1.0f;
    // A single frame fills the whole texture. Otherwise column 1 covers u from 0.255 to 0.495.
    if (totalFrames != 1) {
        left = static_cast<float>(column) * CellSize + CellInset;
        right = static_cast<float>(column + 1) * CellSize - CellInset;
        top = static_cast<float>(row) * CellSize + CellInset;
        bottom = static_cast<float>(row + 1) * CellSize - CellInset;
    }
    auto* vertices = static_cast<Platform::TexturedVertex*>(quadVertices.Lock());
    // Top left, top right, bottom left, bottom right: the caller's quad must hold its positions in
    // this order, as they are not written here.
    const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].u = corners[i][0];
        vertices[i].v = corners[i][1];
        vertices[i].colour = colour;
    }
    quadVertices.Unlock();

    device.SetRenderState(Platform::RenderState::AlphaBlendEnable, 1);
    device.SetStreamSource(&quadVertices, sizeof(Platform::TexturedVertex));
    device.SetIndices(&quadIndices);
    device.SetVertexFormat(Platform::TexturedVertexFormat);
    device.SetTransform(Platform::TransformState::World, world);
    if (texture != nullptr) {
        SetTextureModulatesVertexColour(device);
    }
    device.SetTexture(texture);
    // Clamping keeps filtering at the border from mixing in the opposite edge of the texture.
    device.SetSamplerState(Platform::SamplerState::AddressU, Platform::AddressClamp);
    device.SetSamplerState(Platform::SamplerState::AddressV, Platform::AddressClamp);
    device.DrawIndexedPrimitive(Platform::PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
}

void Sprite::ReleaseTexture() {
    // A borrowed texture is left alone. After an owned one is freed the pointer is cleared, and
    // Draw goes on in plain colour.
    if (ownedTexture != nullptr) {
        ownedTexture.reset();
        texture = nullptr;
    }
}

void Sprite::PlaceFrame() {
    // With 6 frames there are 4 columns, so frame 5 lies in row 1, column 1. columns is at least
    // 1, which keeps the division valid.
    row = currentFrame / columns;
    column = currentFrame % columns;
}
