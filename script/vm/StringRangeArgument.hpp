#pragma once

#include <cstdint>

#include "script/library/StringRange.hpp"

namespace Mivra {

class Call;

// A copy of the StringRange object that the argument's handle refers to, with one more
// reference to its text; a null handle, which a script may pass, gives an empty range.
StringRange GetStringRangeArgument(Call& call, int32_t index);

}  // namespace Mivra
