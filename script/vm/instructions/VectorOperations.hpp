#pragma once

#include <cstdint>

#include "script/library/values/VectorOperators.hpp"

namespace Mivra::Executor {

// The operations of the vector families over the vector type V, named after them: each is the
// vector operator or routine of the same meaning.
template <NumericVector V>
struct VectorOperations {
    using Component = ComponentOf<V>;

    static V Negate(V a) { return -a; }
    static V Increment(V a) { return Mivra::Increment(a); }
    static V Decrement(V a) { return Mivra::Decrement(a); }
    static V Add(V a, V b) { return a + b; }
    static V Subtract(V a, V b) { return a - b; }
    static V Multiply(V a, V b) { return a * b; }
    static V Divide(V a, V b) { return a / b; }
    static V Modulo(V a, V b) { return Mivra::Modulo(a, b); }
    static V Pow(V a, V b) { return Mivra::Pow(a, b); }
    static V ScalarMultiply(V a, Component s) { return a * s; }
    static V ScalarDivide(V a, Component s) { return a / s; }
    static V ScalarModulo(V a, Component s) { return Mivra::Modulo(a, s); }
    static V ScalarPow(V a, Component s) { return Mivra::Pow(a, s); }

    // Equality gives one Boolean byte, the ordering tests one per component.
    static uint8_t TestEquality(V a, V b) { return a == b; }
    static uint8_t TestInequality(V a, V b) { return a != b; }
    static MaskOf<V> TestLessThan(V a, V b) { return a < b; }
    static MaskOf<V> TestLessThanOrEqualTo(V a, V b) { return a <= b; }
    static MaskOf<V> TestGreaterThan(V a, V b) { return a > b; }
    static MaskOf<V> TestGreaterThanOrEqualTo(V a, V b) { return a >= b; }

    // Integer vectors only.
    static V BitwiseNot(V a) { return ~a; }
    static V BitshiftLeft(V a, V counts) { return a << counts; }
    static V BitshiftRight(V a, V counts) { return a >> counts; }
    static V BitwiseOr(V a, V b) { return a | b; }
    static V BitwiseXor(V a, V b) { return a ^ b; }
    static V BitwiseAnd(V a, V b) { return a & b; }
};

}  // namespace Mivra::Executor
