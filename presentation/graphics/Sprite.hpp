#pragma once

#include "platform/graphics/DeviceTypes.hpp"
#include "platform/graphics/Matrix.hpp"
#include "support/String.hpp"

#include <memory>
#include <string>

namespace Platform {
class GraphicsDevice;
class IndexBuffer;
class Texture;
class VertexBuffer;
}  // namespace Platform

// One sprite-sheet animation: a texture cut into a grid of at most 4 x 4 cells, shown one frame
// after another. Frame n lies in row n / columns, column n mod columns, columns being the
// number of frames up to 4.
class Sprite {
public:
    // The texture may be null (the quad is then drawn untextured) and is not owned: sprites of
    // one definition share its texture.
    Sprite(Platform::Texture* texture, const std::string& name, unsigned firstFrame, unsigned lastFrame, unsigned totalFrames,
           float timePerFrame, const std::string& stateName);
    // A sprite owning the texture it was loaded with; the texture goes with the sprite.
    Sprite(std::unique_ptr<Platform::Texture> texture, const std::string& name, unsigned firstFrame, unsigned lastFrame,
           unsigned totalFrames, float timePerFrame, const std::string& stateName);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    // Scripts may keep handles to sprites, so sprites are listed in LiveObjects while they live.
    ~Sprite();

    // Advances at most one frame per call once the frame's time is up; after the last frame it
    // starts again at frame 0.
    void Update(float dt);
    // No range check; the paused flag stays.
    void SetFrame(unsigned frame);
    // Shows the frame and holds the animation when the frame is in the sprite's range;
    // otherwise says so on standard output and changes nothing.
    void PauseAt(unsigned frame);
    void SetPaused(bool pause) { Paused = pause; }
    bool IsPaused() const { return Paused; }

    // Draws the current frame on the shared quad, tinted by colour, placed by world.
    void Draw(Platform::GraphicsDevice& device, const Platform::Matrix& world, Platform::Colour colour, Platform::VertexBuffer& quadVertices,
              const Platform::IndexBuffer& quadIndices) const;
    // Releases the texture when the sprite owns it; the sprite then draws untextured.
    void ReleaseTexture();

    Vorn::String GetName() const { return Vorn::String(name.c_str()); }
    void SetStateName(const Vorn::String& newStateName) { stateName.assign(newStateName.Data(), newStateName.Size()); }
    const std::string& GetStateName() const { return stateName; }
    Platform::Texture* GetTexture() const { return texture; }
    unsigned GetCurrentFrame() const { return currentFrame; }
    unsigned GetRow() const { return row; }
    unsigned GetColumn() const { return column; }

    // Script-visible: the seconds each frame shows, and the paused flag (true holds the animation).
    float TimePerFrame;
    bool Paused = false;
    // Set by the renderer that takes the sprite and deletes it with itself, so that no second
    // renderer takes it too.
    bool heldByRenderer = false;

private:
    void PlaceFrame();

    std::string name;  // the definition's texture name, or the file of a sprite loaded from one
    Platform::Texture* texture;
    std::unique_ptr<Platform::Texture> ownedTexture;
    std::string stateName;
    unsigned currentFrame;
    unsigned totalFrames;
    unsigned firstFrame;
    unsigned lastFrame;
    unsigned row;
    unsigned columns;
    unsigned column;
    float frameTimer = 0.0f;
};
