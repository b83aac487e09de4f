/*
 * Reports Field's own bound type as the derived type of field objects.
 */
#include "script/types/Field.hpp"

#include "script/types/CoreLibraryTypes.hpp"

namespace Mivra {

BoundType* Field::GetDerivedType() const { return TypeId<Field>(); }

}  // namespace Mivra
