/*
 * Gives the fallback answer, null, for members that override nothing.
 */
#include "script/types/Member.hpp"

namespace Mivra {

BoundType* Member::GetDerivedType() const { return nullptr; }

}  // namespace Mivra
