#pragma once

#include <array>
#include <cstdint>

#include "script/types/CoreLibrary.hpp"

namespace Mivra {

class LibraryBuilder;

// The smallest and largest row and column counts of the matrix types.
inline constexpr uint32_t MinMatrixDimension = 2;
inline constexpr uint32_t MaxMatrixDimension = 4;
inline constexpr uint32_t MatrixDimensionCount = MaxMatrixDimension - MinMatrixDimension + 1;

// What a matrix type and each of its members keep as the first block of their user data: its
// elements lie row after row, element (y, x) at number y * Columns + x.
struct MatrixShape {
    uint32_t Columns;
    uint32_t Rows;
    ElementKind Kind;

    uint32_t ElementCount() const { return Columns * Rows; }
};

// The matrix types by element kind, rows and columns: Types[kind][rows - 2][columns - 2].
struct MatrixTypeTable {
    std::array<std::array<std::array<BoundType*, MatrixDimensionCount>, MatrixDimensionCount>, ElementKindCount>
        Types{};

    BoundType* Get(ElementKind kind, uint32_t rows, uint32_t columns) const {
        return Types[static_cast<uint32_t>(kind)][rows - MinMatrixDimension][columns - MinMatrixDimension];
    }
};

// The 27 matrix value types Real2x2 ... Boolean4x4 (rows first in the name) with their
// constructors, element and row access, sizes, fields "M00" ... and text; they join their
// kind's family list. Then the matrix functions of Math.
void BindMatrixTypes(LibraryBuilder& builder, Core& core);

}  // namespace Mivra
