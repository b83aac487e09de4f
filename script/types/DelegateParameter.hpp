#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Mivra {

class Type;

// One parameter of a function signature.
struct DelegateParameter {
    Vorn::String Name;
    Type* ParameterType = nullptr;
    // The parameter's frame offset, assigned when the library's function sizes are computed.
    int32_t StackOffset = 0;
};

}  // namespace Mivra
