#pragma once

#include <cstdint>

#include "script/vm/instructions/NumericHandlers.hpp"

// The Integer family, opcodes 23 to 55. Arithmetic wraps; nothing traps, not even the minimum
// value divided by -1; shift counts are taken modulo 32.

namespace Mivra::Executor {

using IntegerOperations = IntegerArithmetic<int32_t>;

MIVRA_BITWISE_FAMILY(MIVRA_BIND_NUMERIC, Integer)
MIVRA_ARITHMETIC_FAMILY(MIVRA_BIND_NUMERIC, Integer)

}  // namespace Mivra::Executor
