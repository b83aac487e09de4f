#pragma once

#include <cstdint>

#include "script/types/CoreTypes.hpp"
#include "support/String.hpp"

namespace Mivra {

class Type;

// A this, parameter or local that a function declares.
struct Variable {
    // The frame offset of the value.
    int32_t StackOffset = 0;
    Type* ResultType = GetCoreTypes().ErrorType;
    Vorn::String Name;
};

}  // namespace Mivra
