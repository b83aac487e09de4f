#pragma once

#include "support/String.hpp"

namespace Mivra {

class BoundType;

// The texts of the values of script enum and flags types, which the type checker hooks into
// the types. They read the value each property's getter keeps in its UserData, which the code
// generator stores there.
// The name of the first value equal to the value; its decimal text when none is.
Vorn::String EnumToString(BoundType* type, const void* value);
// The names of the non-zero values whose bits are all set, joined by " | ", followed by the
// decimal text of the whole value in parentheses when bits are left over; the decimal text
// when no name fits.
Vorn::String FlagsToString(BoundType* type, const void* value);

}  // namespace Mivra
