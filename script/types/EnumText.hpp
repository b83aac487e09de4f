#pragma once

#include "support/String.hpp"

namespace Mivra {

class BoundType;

// The texts of values of script enum and flags types, installed as their ToString hooks. A
// value's members are the type's static properties whose getters keep the member's value in
// their UserData.

// The name of the first member whose value is the value; its decimal text when none is.
Vorn::String EnumToString(BoundType* type, const void* value);

// The names of the non-zero members whose bits are all set in the value, in member order and
// joined by " | "; bits that no named member covers add the whole value in decimal, in
// parentheses. A value that names no member gives its decimal text.
Vorn::String FlagsToString(BoundType* type, const void* value);

}  // namespace Mivra
