#pragma once

#include "script/vm/instructions/NumericHandlers.hpp"

// The Real family, opcodes 179 to 200, in single precision: a zero divisor (0.0 or -0.0, not a
// NaN) raises, everything else gives what IEEE arithmetic gives; equality is exact.

namespace Mivra::Executor {

using RealOperations = RealArithmetic<float>;

MIVRA_ARITHMETIC_FAMILY(MIVRA_BIND_NUMERIC, Real)

}  // namespace Mivra::Executor
