#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct LevelGrid;

// Component type 13: lets its object ask the level's tile grid what lies at its own position
// or at any world position, break the tile found by the last query, and place a new solid
// tile. It has no per-frame behaviour. Tile values: 0 empty, 1 dirt, 2 breakable debris, other
// ids as loaded.
class TileMapDetection : public IComponent {
public:
    // objects is the factory's live-object list, which the grid's object ids index.
    TileMapDetection(IEntity* owner, LevelGrid* grid, std::vector<IEntity*>* objects);

    bool Initialize() override { return true; }

    // The tile value at the owner's translation, 0 outside the grid. Inside it the cell becomes
    // the last queried one, and out is set to the cell's tile object when the value is not 0 and
    // no grabbing hand has claimed that object.
    int32_t SenseOwnTile(IEntity*& out);
    // The tile value at (x, y), 0 outside the grid. Inside it the cell becomes the last queried
    // one, and out is set to the cell's tile object (null when it has none) when the value is
    // not 0.
    int32_t TileAt(float x, float y, IEntity*& out);
    // Empties the last queried cell. Its tile object, when it has one, re-joins its neighbours,
    // is queued for destruction when destroyObject is set, and leaves a dust cloud of its kind:
    // dirt and debris have one each, other tiles none.
    void BreakTile(bool destroyObject);
    // Puts a new initialised tile object of the texture at (x, y) and makes the cell solid
    // dirt (1); false outside the grid or when the cell already has a tile object.
    bool PlaceTile(const std::string& textureName, float x, float y);

private:
    // The cell's tile object; null when it never had one or it was destroyed.
    IEntity* TileObject(int32_t cell) const;

    const Vec3* position;  // the owner's local translation
    int32_t lastIndex = 0;  // the cell of the last query inside the grid
    LevelGrid* grid;
    std::vector<IEntity*>* objects;
};
