#pragma once

#include <cstdint>

#include "script/types/CoreLibrary.hpp"

namespace Mivra {

class LibraryBuilder;
struct MatrixTypeTable;

// What each product function keeps as the first block of its user data: the left operand has
// LeftRows rows of LeftColumns elements, the right one RightRows of RightColumns (a vector
// counts as one column).
struct MatrixProductShape {
    uint32_t LeftColumns;
    uint32_t LeftRows;
    uint32_t RightColumns;
    uint32_t RightRows;
    ElementKind Kind;
};

// The matrix functions of Math: Determinant and Invert of the square Real matrices, Transpose of
// every matrix, the Real and Integer products of matrices and vectors, and the transformation
// of points and directions by square Real matrices. None raises: a singular matrix inverts to
// infinities or NaN and Integer products wrap.
void BindMatrixFunctions(LibraryBuilder& builder, const Core& core, const MatrixTypeTable& types);

}  // namespace Mivra
