/*
 * Keeps an object's sprites in a map by state name and turns the owner's transform into the world
 * matrix that both Draw methods use. Initialize finds a tile's cell in the level grid and stores
 * its neighbours' indices, so tile mode has to be on before it runs; without a grid, JoinTiles and
 * RefreshTileNeighbours do nothing. Update rebuilds the matrix of ordinary objects and advances
 * the current sprite, while a tile keeps its matrix until it is joined again or UpdateWorldMatrix
 * is called. Neighbour ids are read from the grid at each use, but the tile's own kind is
 * remembered from Initialize.
 */
#include "presentation/graphics/SpriteRenderer.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelGrid.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/graphics/GraphicsDevice.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/os/Random.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/NumberConversion.hpp"
#include "presentation/graphics/TextureFile.hpp"

#include <cstdio>
#include <utility>

namespace {

constexpr float WidthStretch = 1.02f;
constexpr float HeightStretch = 1.04f;
constexpr float RadiansPerDegree = 0.017453292f;

// Objects with one of these components keep animating while the game is paused: the menus and
// texts of the pause screen.
constexpr int AnimatedWhilePaused[] = {
    ComponentType::MenuButtons, ComponentType::MenuController, ComponentType::HowToPlayComponent,
    ComponentType::ConfirmDestroy, ComponentType::OptionsMenu,    ComponentType::DX9_Font,
};

// The tile kinds that join up with their neighbours; the dirt kind also joins what lies on it.
constexpr int32_t DirtTile = 1;
constexpr int32_t DebrisTile = 2;
constexpr int32_t LargestTileKind = 100;
// Frames of the joined tile sheets.
constexpr unsigned EdgeFrames = 1;     // 1 + rand() mod 7: one side open
constexpr unsigned CornerFrames = 9;   // 9 + rand() mod 4: two sides at a corner open
constexpr unsigned EndFrames = 13;     // 13 + rand() mod 2: three or four sides open
constexpr unsigned StraightFrame = 15;  // two opposite sides open

bool KeepsAnimatingWhilePaused(const IEntity& owner) {
    for (const int type : AnimatedWhilePaused) {
        if (owner.GetComponent(type) != nullptr) {
            return true;
        }
    }
    return false;
}

// The remainder runs from 0 to count - 1, so the last frame picked is first + count - 1; count
// must not be zero.
unsigned RandomFrame(unsigned first, int count) { return first + static_cast<unsigned>(Platform::rand() % count); }

bool RandomHalf() { return Platform::rand() % 2 == 1; }

}  // namespace

// Keeps a pointer into the owner's transform, which therefore has to outlive the renderer's use of
// it. The stretch is written into the owner's Scale itself, so other readers of that scale see it
// too.
SpriteRenderer::SpriteRenderer(IEntity* owner, Platform::GraphicsDevice* device, Platform::Colour colour, const std::string& stateName)
    : IComponent(ComponentType::SpriteRenderer, owner, "component", true),
      currentState(stateName),
      colour(colour),
      device(device),
      position(&owner->GetTransform()->WorldTranslation) {
    // RefreshTileNeighbours reaches the renderers of neighbouring tiles through this link.
    owner->sprite = this;
    Vec3& scale = owner->GetTransform()->Scale;
    scale.x *= WidthStretch;
    scale.y *= HeightStretch;
}

// The renderer asks to be removed from all three lists, whichever it is in, so that none keeps a
// pointer to it. The manager may already be gone, hence the null test.
SpriteRenderer::~SpriteRenderer() {
    if (GraphicsManager::Instance != nullptr) {
        GraphicsManager::Instance->RemoveSprite(this);
        GraphicsManager::Instance->RemoveBackground(this);
        GraphicsManager::Instance->RemoveOverlaySprite(this);
    }
}

bool SpriteRenderer::Initialize() {
    LevelGrid* grid = tileMode && FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->GetLevelGrid() : nullptr;
    if (grid != nullptr && grid->liveCells != nullptr && grid->width > 0) {
        tileGrid = grid;
        // Two world units per cell, rows counted upward from the bottom; the grid is stored top
        // row first.
        const int32_t column = TruncateToInt((position->x + 0.1f) * 0.5f);
        // The 0.1 keeps a position just under a cell's coordinate, such as 5.9999, from being cut
        // down to the cell before. In a grid 10 wide and 8 high, position (6, 4) gives column 3
        // and row 2, so the index is 80 - 30 + 3 = 53, with neighbours 54 right, 52 left, 43 above
        // and 63 below.
        const int32_t row = TruncateToInt((position->y + 0.1f) * 0.5f);
        const int32_t index = grid->cellCount - (row + 1) * grid->width + column;
        neighbours[Right] = column < grid->width - 1 ? index + 1 : -1;
        neighbours[Left] = column > 0 ? index - 1 : -1;
        neighbours[Above] = row < grid->height - 1 ? index - grid->width : -1;
        neighbours[Below] = row > 0 ? index + grid->width : -1;
        tileKind = TileIdAt(index);
        // Only reports the odd kind; the tile is still set up, and JoinTiles leaves it alone.
        if (tileKind > LargestTileKind || tileKind < 0) {
            std::puts("what");
        }
        JoinTiles();
    }
    // JoinTiles returns early for other kinds and for fully surrounded tiles, so the matrix is
    // built here in any case.
    UpdateWorldMatrix();
    return true;
}

void SpriteRenderer::Update(float dt) {
    if (Paused && !KeepsAnimatingWhilePaused(*GetOwner())) {
        return;
    }
    // Tiles skip the rebuild, so moving a tile's transform alone does not move its picture.
    if (!tileMode) {
        UpdateWorldMatrix();
    }
    if (Sprite* sprite = GetCurrentSprite()) {
        sprite->Update(dt);
    }
}

void SpriteRenderer::Release() {
    for (auto& [name, sprite] : sprites) {
        sprite->ReleaseTexture();
    }
}

void SpriteRenderer::AddSprite(Sprite* sprite) {
    if (sprite == nullptr || sprite->heldByRenderer) {
        return;
    }
    // Ownership is taken before the name is checked, so the early return below deletes the
    // duplicate.
    std::unique_ptr<Sprite> owned(sprite);
    const std::string& stateName = sprite->GetStateName();
    if (sprites.count(stateName) != 0) {
        const std::string text = "ERROR: SPRITE RENDERER WAS GIVEN " + stateName + " TWICE.";
        Platform::MessageBox(nullptr, text.c_str(), nullptr, Platform::MB_OK);
        return;
    }
    // Marks the sprite as taken: handing the same pointer in again is then ignored instead of
    // giving it two owners.
    sprite->heldByRenderer = true;
    sprites.emplace(stateName, std::move(owned));
}

void SpriteRenderer::AddSpriteFromFile(const std::string& path, unsigned firstFrame, unsigned lastFrame, unsigned totalFrames, float timePerFrame,
                                       const std::string& stateName, bool makeCurrent) {
    // Tested before loading, so a known name costs no file access. It also leaves the current
    // state alone, even with makeCurrent set.
    if (sprites.count(stateName) != 0) {
        return;
    }
    std::unique_ptr<Platform::Texture> texture = LoadTextureFile(device, path);
    auto sprite = std::make_unique<Sprite>(std::move(texture), path, firstFrame, lastFrame, totalFrames, timePerFrame, stateName);
    sprite->heldByRenderer = true;
    sprites.emplace(stateName, std::move(sprite));
    if (makeCurrent) {
        currentState = stateName;
    }
}

void SpriteRenderer::ChangeSprite(const std::string& name) {
    if (sprites.count(name) != 0) {
        currentState = name;
    }
}

void SpriteRenderer::ChangeSprite(const Vorn::String& name) { ChangeSprite(std::string(name.Data(), name.Size())); }

bool SpriteRenderer::HasState(const std::string& name) const { return sprites.count(name) != 0; }

Sprite* SpriteRenderer::GetCurrentSprite() const { return FindSprite(currentState); }

// Packs alpha into the top byte, then red, green and blue. The colour channels are divided by 255
// first so that all four reach ChannelToByte on the same 0-1 scale.
void SpriteRenderer::SetColor(float red, float green, float blue, float alpha) {
    colour = ChannelToByte(alpha) << 24 | ChannelToByte(red / 255.0f) << 16 | ChannelToByte(green / 255.0f) << 8 | ChannelToByte(blue / 255.0f);
}

// Undoes the packing: 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128 / 255, about 0.5.
Vec4 SpriteRenderer::GetColor() const {
    return {static_cast<float>((colour >> 16) & 0xFF), static_cast<float>((colour >> 8) & 0xFF), static_cast<float>(colour & 0xFF),
            static_cast<float>(colour >> 24) / 255.0f};
}

// UpdateWorld comes first because the world values are read right after it. The quad is scaled and
// turned about its own centre before it is moved, so the offsets are in world units, neither
// scaled nor rotated.
void SpriteRenderer::UpdateWorldMatrix() {
    Transform& transform = *GetOwner()->GetTransform();
    transform.UpdateWorld();
    const Vec3& scale = transform.WorldScale;
    const Vec3& rotation = transform.WorldRotation;
    const Vec3& translation = transform.WorldTranslation;
    world = Platform::MatrixMultiply(Platform::MatrixScaling(scale.x, scale.y, scale.z), Platform::MatrixRotationX(rotation.x * RadiansPerDegree));
    world = Platform::MatrixMultiply(world, Platform::MatrixRotationY(rotation.y * RadiansPerDegree));
    world = Platform::MatrixMultiply(world, Platform::MatrixRotationZ(rotation.z * RadiansPerDegree));
    world = Platform::MatrixMultiply(world, Platform::MatrixTranslation(translation.x + XOffset, translation.y + YOffset, translation.z + ZOffset));
}

void SpriteRenderer::Draw(Platform::VertexBuffer& quadVertices, const Platform::IndexBuffer& quadIndices) {
    Sprite* sprite = GetCurrentSprite();
    if (sprite != nullptr && device != nullptr) {
        sprite->Draw(*device, world, colour, quadVertices, quadIndices);
    }
}

void SpriteRenderer::Draw(SpriteBatch& batch) {
    Sprite* sprite = GetCurrentSprite();
    if (sprite != nullptr && device != nullptr) {
        batch.Add(*device, sprite->GetTexture(), world, colour, sprite->CurrentCell());
    }
}

// Counts the sides that join, then picks a frame group by that count and a turn by which sides
// they are. Turns are in degrees, counterclockwise.
void SpriteRenderer::JoinTiles() {
    if (tileGrid == nullptr || (tileKind != DirtTile && tileKind != DebrisTile)) {
        return;
    }
    std::array<bool, 4> matches{};
    int count = 0;
    for (int side = Right; side <= Below; ++side) {
        const int32_t id = neighbours[side] < 0 ? -1 : TileIdAt(neighbours[side]);
        // The grid's edge counts as open. Debris lying on dirt joins downward, but the dirt below
        // does not join upward to it, as the extra case holds for the side below only.
        matches[side] = neighbours[side] >= 0 && (id == tileKind || (side == Below && id == DirtTile));
        count += matches[side] ? 1 : 0;
    }
    // Nothing is open, so the tile keeps the frame and turn it has.
    if (count == 4) {
        return;
    }

    unsigned frame = 0;
    float turn = 0.0f;
    if (count == 3) {
        frame = RandomFrame(EdgeFrames, 7);
        // Unturned, the edge frame has its open side on top; 90 degrees brings that side to the
        // left, -90 to the right.
        turn = !matches[Right] ? -90.0f : !matches[Left] ? 90.0f : !matches[Below] ? 180.0f : 0.0f;
    } else if (count == 2 && ((matches[Right] && matches[Left]) || (matches[Above] && matches[Below]))) {
        // A corner frame is drawn first and replaced.
        RandomFrame(CornerFrames, 4);
        frame = StraightFrame;
        const bool horizontal = matches[Right];
        // Either of two turns half a circle apart fits a straight piece, so chance picks one for
        // variety.
        turn = RandomHalf() ? (horizontal ? 0.0f : 90.0f) : (horizontal ? 180.0f : 270.0f);
    } else if (count == 2) {
        frame = RandomFrame(CornerFrames, 4);
        if (matches[Right]) {
            // Unturned, a corner frame joins left and below. Joining right and below takes 90
            // degrees, right and above 180, left and above 270.
            turn = matches[Above] ? 180.0f : 90.0f;
        } else {
            turn = matches[Below] ? 0.0f : 270.0f;
        }
    } else {
        frame = RandomFrame(EndFrames, 2);
        // Unturned, an end frame joins below; a tile with no matching side uses it unturned as
        // well.
        turn = count == 0 || matches[Below] ? 0.0f : matches[Right] ? 90.0f : matches[Left] ? 270.0f : 180.0f;
    }

    if (Sprite* sprite = GetCurrentSprite()) {
        sprite->SetFrame(frame);
    }
    GetOwner()->GetTransform()->Rotation.z = turn;
    // Update does not rebuild a tile's matrix, so the new turn would not show without this call.
    UpdateWorldMatrix();
}

// The grid cell has to be changed before this is called, because the neighbours read it again. The
// remembered tileKind still finds tiles of the former kind: when a dirt cell is cleared, each dirt
// neighbour now counts that side as open. This tile itself is not joined again.
void SpriteRenderer::RefreshTileNeighbours() {
    if (tileGrid == nullptr || FactoryAccess::Instance == nullptr) {
        return;
    }
    const auto joins = [](int32_t id) { return id == DirtTile || id == DebrisTile; };
    bool anyJoins = joins(tileKind);
    for (const int32_t neighbour : neighbours) {
        anyJoins = anyJoins || (neighbour >= 0 && joins(TileIdAt(neighbour)));
    }
    if (!anyJoins) {
        return;
    }
    const std::vector<IEntity*>& objects = FactoryAccess::Instance->GetObjects();
    for (const int32_t neighbour : neighbours) {
        // The object list is checked on its own, as it may hold fewer entries than the grid has
        // cells.
        if (neighbour < 0 || TileIdAt(neighbour) != tileKind || neighbour >= static_cast<int32_t>(tileGrid->cellObjects.size())) {
            continue;
        }
        // The cell's object may be gone, or never have been made.
        const int32_t objectId = tileGrid->cellObjects[static_cast<size_t>(neighbour)];
        IEntity* object = objectId >= 0 && objectId < static_cast<int32_t>(objects.size()) ? objects[static_cast<size_t>(objectId)] : nullptr;
        if (object != nullptr && object->sprite != nullptr) {
            object->sprite->JoinTiles();
        }
    }
}

// The 0 returned for such cells is neither dirt nor debris, so nothing joins to them.
int32_t SpriteRenderer::TileIdAt(int32_t index) const {
    // A renderer placed outside the grid reads empty cells there.
    if (tileGrid == nullptr || index < 0 || index >= tileGrid->cellCount) {
        return 0;
    }
    return tileGrid->liveCells[index];
}

Sprite* SpriteRenderer::FindSprite(const std::string& name) const {
    const auto found = sprites.find(name);
    return found != sprites.end() ? found->second.get() : nullptr;
}
