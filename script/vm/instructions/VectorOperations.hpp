#pragma once

#include <cstddef>
#include <cstdint>

#include "script/library/values/VectorOperators.hpp"

namespace Mivra::Executor {

// The operations of the vector families over the vector type V, named after them: each is the
// vector operator or routine of the same meaning.
//
// Add, Subtract, Multiply and ScalarMultiply, which loops run most, take and give the components
// as an array, which the handlers read and write in place: the components then stay in registers
// inside the dispatch loop instead of passing through the stack as a packed vector does. Each
// component is computed as the vector operators compute it.
template <NumericVector V>
struct VectorOperations {
    using Component = ComponentOf<V>;
    using Components = VectorDetail::Components<V>;
    using Arithmetic = ComponentArithmetic<V>;

    static V Negate(V a) { return -a; }
    static V Increment(V a) { return Mivra::Increment(a); }
    static V Decrement(V a) { return Mivra::Decrement(a); }
    static Components Add(Components a, Components b) { return Zip<Arithmetic::Add>(a, b); }
    static Components Subtract(Components a, Components b) { return Zip<Arithmetic::Subtract>(a, b); }
    static Components Multiply(Components a, Components b) { return Zip<Arithmetic::Multiply>(a, b); }
    static V Divide(V a, V b) { return a / b; }
    static V Modulo(V a, V b) { return Mivra::Modulo(a, b); }
    static V Pow(V a, V b) { return Mivra::Pow(a, b); }
    static Components ScalarMultiply(Components a, Component s) {
        for (Component& component : a) component = Arithmetic::Multiply(component, s);
        return a;
    }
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

private:
    template <auto operation>
    [[gnu::always_inline]] static Components Zip(Components a, Components b) {
        for (size_t i = 0; i < a.size(); ++i) a[i] = operation(a[i], b[i]);
        return a;
    }
};

}  // namespace Mivra::Executor
