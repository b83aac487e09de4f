#pragma once

#include <cstdint>

#include "script/types/CoreLibrary.hpp"

namespace Mivra {

class LibraryBuilder;

// What the axis and zero getters keep of their type, as the first block of their user data.
struct VectorShape {
    // Components of the type: 1 to 4.
    uint32_t Count;
    ElementKind Kind;
};

// Writes the axis vector of the index into result: the family's one value in the component of
// the index, zero bytes in the others; the zero vector for an index outside the components.
void MakeAxisVector(void* result, const VectorShape& shape, int32_t axis);

// Gives each of the twelve family types its static "Count", "GetAxis", "Zero", its axes and, for
// the Real and Integer families, the four numeric limits.
void BindVectorConstants(LibraryBuilder& builder, Core& core);

}  // namespace Mivra
