#include "gameplay/components/TileMapDetection.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelGrid.hpp"
#include "engine/objects/Transform.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

namespace {

constexpr int32_t EmptyTile = 0;
constexpr int32_t DirtTile = 1;
constexpr int32_t DebrisTile = 2;

// The dust cloud left by a broken tile of each kind; null for kinds that leave none.
const char* DustOf(int32_t tile) {
    switch (tile) {
    case DirtTile: return "Desert_Dust_Dirt_poof";
    case DebrisTile: return "Debris Dust Poof";
    default: return nullptr;
    }
}

// The dust rises this far in front of the broken tile, and a little further when the tile
// object went with it.
constexpr float DustDepth = 5.0f;
constexpr float DustDepthStep = 0.1f;

}  // namespace

TileMapDetection::TileMapDetection(IEntity* owner, LevelGrid* grid, std::vector<IEntity*>* objects)
    : IComponent(ComponentType::TileMapDetection, owner, "component", true),
      position(&owner->GetTransform()->Translation),
      grid(grid),
      objects(objects) {}

IEntity* TileMapDetection::TileObject(int32_t cell) const {
    if (objects == nullptr || static_cast<size_t>(cell) >= grid->cellObjects.size()) {
        return nullptr;
    }
    const int32_t id = grid->cellObjects[static_cast<size_t>(cell)];
    return id >= 0 && static_cast<size_t>(id) < objects->size() ? (*objects)[static_cast<size_t>(id)] : nullptr;
}

int32_t TileMapDetection::SenseOwnTile(IEntity*& out) {
    const int32_t cell = grid->CellAt(position->x, position->y);
    if (cell < 0) {
        return EmptyTile;
    }
    lastIndex = cell;
    const int32_t value = grid->liveCells[cell];
    IEntity* tile = TileObject(cell);
    if (value != EmptyTile && tile != nullptr && !tile->grabClaimed) {
        out = tile;
    }
    return value;
}

int32_t TileMapDetection::TileAt(float x, float y, IEntity*& out) {
    const int32_t cell = grid->CellAt(x, y);
    if (cell < 0) {
        return EmptyTile;
    }
    lastIndex = cell;
    const int32_t value = grid->liveCells[cell];
    if (value != EmptyTile) {
        out = TileObject(cell);
    }
    return value;
}

void TileMapDetection::BreakTile(bool destroyObject) {
    if (grid->liveCells == nullptr) {
        return;
    }
    const int32_t value = grid->liveCells[lastIndex];
    grid->liveCells[lastIndex] = EmptyTile;
    IEntity* tile = TileObject(lastIndex);
    if (static_cast<size_t>(lastIndex) < grid->cellObjects.size()) {
        grid->cellObjects[static_cast<size_t>(lastIndex)] = -1;
    }
    // A cell whose object was never made or is gone has nothing to re-join, destroy or place
    // dust at.
    if (tile == nullptr) {
        return;
    }
    if (tile->sprite != nullptr) {
        tile->sprite->RefreshTileNeighbours();
    }
    if (destroyObject) {
        FactoryAccess::Instance->DestroyObject(tile->GetId());
    }
    const char* dust = DustOf(value);
    if (dust == nullptr) {
        return;
    }
    Vec3 place = tile->GetTransform()->Translation;
    place.z += DustDepth;
    if (ParticleEmitter* emitter = FactoryAccess::Instance->CreateParticleEmitter(dust, place)) {
        emitter->position.z += destroyObject ? DustDepthStep : -DustDepthStep;
    }
}

bool TileMapDetection::PlaceTile(const std::string& textureName, float x, float y) {
    const int32_t cell = grid->CellAt(x, y);
    if (cell < 0 || TileObject(cell) != nullptr) {
        return false;
    }
    FactoryAccess::Instance->CreateTile(textureName, cell, grid->width);
    // The factory records the new object for the cell; it records nothing when it had no block.
    IEntity* tile = TileObject(cell);
    if (tile == nullptr) {
        return false;
    }
    grid->liveCells[cell] = DirtTile;
    tile->Initialize();
    return true;
}
