#include "engine/levels/LevelGrid.hpp"

#include <cmath>

int32_t LevelGrid::CellAt(float x, float y) const {
    if (liveCells == nullptr) {
        return -1;
    }
    // Compared as floats, so that no point, however far away, converts out of range.
    const float column = std::trunc(x * 0.5f);
    const float row = std::trunc(y * 0.5f);
    if (!(column >= 0.0f && column < static_cast<float>(width) && row >= 0.0f && row < static_cast<float>(height))) {
        return -1;
    }
    // Rows are stored top row first.
    const int64_t cell = int64_t{cellCount} - int64_t{width} * (static_cast<int64_t>(row) + 1) + static_cast<int64_t>(column);
    return cell >= 0 && cell < cellCount ? static_cast<int32_t>(cell) : -1;
}
