#pragma once

#include <cstdint>

#include "script/vm/instructions/NumericHandlers.hpp"

// The 64-bit families: DoubleReal, opcodes 291 to 312, in double precision, and DoubleInteger,
// opcodes 313 to 345, wrapping like Integer but taking the low byte of a shift count, so that
// counts of 64 to 255 shift every bit out.

namespace Mivra::Executor {

using DoubleRealOperations = RealArithmetic<double>;
using DoubleIntegerOperations = IntegerArithmetic<int64_t>;

MIVRA_ARITHMETIC_FAMILY(MIVRA_BIND_NUMERIC, DoubleReal)
MIVRA_BITWISE_FAMILY(MIVRA_BIND_NUMERIC, DoubleInteger)
MIVRA_ARITHMETIC_FAMILY(MIVRA_BIND_NUMERIC, DoubleInteger)

}  // namespace Mivra::Executor
