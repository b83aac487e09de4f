#pragma once

#include <cstdint>
#include <vector>

// The tile grid of the loaded level, which tile collision, tile detection and tile sprites read
// while the level runs. Cells are stored top row first; a cell is 2 x 2 world units, with row 0
// at the top of the map. Width, height and cell count are -1 while no level is loaded.
struct LevelGrid {
    // The cell holding the point (x, y), or -1 when the point lies outside the grid or no level
    // is loaded. Column and row are x / 2 and y / 2 truncated toward zero, rows counted upward
    // from the bottom, so points less than a cell left of or below the grid read its first
    // column or row.
    int32_t CellAt(float x, float y) const;

    int32_t width = -1;   // cells per row
    int32_t height = -1;  // rows
    int32_t cellCount = -1;
    // The merged tile ids inside the open level file's tree; non-zero is a tile. Tile detection
    // writes 1 where it places a block. Null while no level is loaded, and never used after the
    // level file is closed.
    int32_t* liveCells = nullptr;
    std::vector<int32_t> mergedCopy;  // the merged tile ids as loaded
    std::vector<int32_t> targetCopy;  // the "TargetLayer" ids alone, as loaded
    // Per cell, the id of the tile object there, or -1.
    std::vector<int32_t> cellObjects;
};
