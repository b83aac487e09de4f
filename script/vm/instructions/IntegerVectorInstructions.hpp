#pragma once

#include "script/vm/instructions/NumericHandlers.hpp"
#include "script/vm/instructions/VectorOperations.hpp"

// The Integer2, Integer3 and Integer4 families, opcodes 56 to 178: each component as an
// Integer. A divisor with a zero component, or a zero scalar divisor, raises.

namespace Mivra::Executor {

using Integer2Operations = VectorOperations<Integer2>;
using Integer3Operations = VectorOperations<Integer3>;
using Integer4Operations = VectorOperations<Integer4>;

MIVRA_VECTOR_FAMILY(MIVRA_BIND_NUMERIC, Integer2)
MIVRA_VECTOR_FAMILY(MIVRA_BIND_NUMERIC, Integer3)
MIVRA_VECTOR_FAMILY(MIVRA_BIND_NUMERIC, Integer4)
MIVRA_BITWISE_FAMILY(MIVRA_BIND_NUMERIC, Integer2)
MIVRA_BITWISE_FAMILY(MIVRA_BIND_NUMERIC, Integer3)
MIVRA_BITWISE_FAMILY(MIVRA_BIND_NUMERIC, Integer4)

}  // namespace Mivra::Executor
