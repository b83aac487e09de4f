#pragma once

#include "script/vm/instructions/NumericHandlers.hpp"
#include "script/vm/instructions/VectorOperations.hpp"

// The Real2, Real3 and Real4 families, opcodes 201 to 290: each component as a Real, except
// that equality is approximate. A divisor vector with a zero component raises; a scalar divisor
// is never tested, and a zero one gives infinities and NaNs.

namespace Mivra::Executor {

using Real2Operations = VectorOperations<Real2>;
using Real3Operations = VectorOperations<Real3>;
using Real4Operations = VectorOperations<Real4>;

#define MIVRA_BIND_REAL_VECTOR(Type)                             \
    MIVRA_ARITHMETIC_FAMILY(MIVRA_BIND_NUMERIC, Type)            \
    MIVRA_SCALAR_FAMILY(MIVRA_BIND_NUMERIC_UNTESTED, Type)

MIVRA_BIND_REAL_VECTOR(Real2)
MIVRA_BIND_REAL_VECTOR(Real3)
MIVRA_BIND_REAL_VECTOR(Real4)

#undef MIVRA_BIND_REAL_VECTOR

}  // namespace Mivra::Executor
