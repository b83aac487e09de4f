#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"
#include "engine/objects/Vec4.hpp"
#include "platform/graphics/DeviceTypes.hpp"
#include "platform/graphics/Matrix.hpp"
#include "presentation/graphics/Sprite.hpp"
#include "support/String.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Platform {
class GraphicsDevice;
class IndexBuffer;
class VertexBuffer;
}  // namespace Platform
struct LevelGrid;

// Component type 1: gives its object a picture. It holds sprites filed by state name, shows
// the sprite of the current state tinted by a colour and placed by the owner's transform plus
// three offsets, and, for level tiles, picks each tile's frame and turn from its neighbours so
// that tiles of one kind join up. Renderers live in blocks of pool 1 and in the graphics
// system's render lists.
class SpriteRenderer : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // Makes the owner's sprite 2 % wider and 4 % taller than its transform says.
    SpriteRenderer(IEntity* owner, Platform::GraphicsDevice* device, Platform::Colour colour, const std::string& stateName);
    // Leaves the graphics system's sprite, background and overlay lists and deletes its sprites.
    ~SpriteRenderer() override;

    // A tile finds its neighbours in the level grid and joins them; every renderer builds its
    // world matrix. True.
    bool Initialize() override;
    // Animates the current sprite; while the game is paused only menus and texts animate.
    void Update(float dt) override;
    // Releases the textures its sprites were loaded with.
    void Release() override;

    // Takes the sprite, filing it under its state name; a name already filed is reported and the
    // new sprite deleted. Null, and a sprite that a renderer holds already, are ignored. The
    // current state stays.
    void AddSprite(Sprite* sprite);
    // Loads a sprite from an image file under stateName unless that name is filed already; the
    // texture (null when the file cannot be loaded) belongs to the sprite.
    void AddSpriteFromFile(const std::string& path, unsigned firstFrame, unsigned lastFrame, unsigned totalFrames, float timePerFrame,
                           const std::string& stateName, bool makeCurrent);
    // Shows the sprite filed under the name, as it stands; nothing for a name not filed.
    void ChangeSprite(const std::string& name);
    void ChangeSprite(const Vorn::String& name);
    bool HasState(const std::string& name) const;
    // Null when no sprite is filed under the current state.
    Sprite* GetCurrentSprite() const;
    // The owner's world translation.
    const Vec3& GetPosition() const { return *position; }

    // Red, green and blue on 0-255, alpha on 0-1.
    void SetColor(float red, float green, float blue, float alpha);
    Vec4 GetColor() const;
    Platform::Colour& GetColorRef() { return colour; }

    void ToggleTileMode() { tileMode = !tileMode; }
    bool IsTileMode() const { return tileMode; }

    void UpdateWorldMatrix();
    const Platform::Matrix& GetWorldMatrix() const { return world; }
    void Draw(Platform::VertexBuffer& quadVertices, const Platform::IndexBuffer& quadIndices);
    // Picks the tile's frame and turn from its matching neighbours.
    void JoinTiles();
    // Joins again the matching neighbours of a tile that changed.
    void RefreshTileNeighbours();

    // Added to the owner's world translation.
    float XOffset = 0.0f;
    float YOffset = 0.0f;
    float ZOffset = 0.0f;

private:
    // The neighbour cells' indices into the grid, -1 where there is none.
    enum Side { Right, Left, Above, Below };

    int32_t TileIdAt(int32_t index) const;
    Sprite* FindSprite(const std::string& name) const;

    LevelGrid* tileGrid = nullptr;
    int32_t tileKind = 0;
    std::array<int32_t, 4> neighbours{-1, -1, -1, -1};
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites;
    std::string currentState;
    Platform::Colour colour;
    Platform::GraphicsDevice* device;
    Platform::Matrix world = Platform::MatrixIdentity();
    bool tileMode = false;
    const Vec3* position;
};
