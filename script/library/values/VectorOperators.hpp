#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "script/library/values/ScalarArithmetic.hpp"
#include "script/library/values/VectorTypes.hpp"

// The operators of the Integer and Real vector types, component by component: component i of a
// result comes from component i of the operands, or from the one scalar given for all of them,
// by the scalar arithmetic of the component type. Ordering tests give a Boolean vector of the
// same width; equality gives one bool, exact for Integer vectors and approximate for Real ones.

namespace Mivra {

// What generic code needs to know of a vector type.
template <typename V>
struct VectorShape;

template <typename C, size_t N, typename BooleanVector>
struct VectorShapeOf {
    using Component = C;
    static constexpr size_t Count = N;
    // What the ordering tests give.
    using Mask = BooleanVector;
};

template <> struct VectorShape<Integer2> : VectorShapeOf<int32_t, 2, Boolean2> {};
template <> struct VectorShape<Integer3> : VectorShapeOf<int32_t, 3, Boolean3> {};
template <> struct VectorShape<Integer4> : VectorShapeOf<int32_t, 4, Boolean4> {};
template <> struct VectorShape<Real2> : VectorShapeOf<float, 2, Boolean2> {};
template <> struct VectorShape<Real3> : VectorShapeOf<float, 3, Boolean3> {};
template <> struct VectorShape<Real4> : VectorShapeOf<float, 4, Boolean4> {};

template <typename V>
concept NumericVector = requires { typename VectorShape<V>::Component; };
template <typename V>
concept IntegerVector = NumericVector<V> && std::is_same_v<typename VectorShape<V>::Component, int32_t>;
template <typename V>
concept RealVector = NumericVector<V> && std::is_same_v<typename VectorShape<V>::Component, float>;

template <NumericVector V>
using ComponentOf = typename VectorShape<V>::Component;
template <NumericVector V>
using MaskOf = typename VectorShape<V>::Mask;
// The scalar arithmetic that each component follows.
template <NumericVector V>
using ComponentArithmetic =
    std::conditional_t<IntegerVector<V>, IntegerArithmetic<int32_t>, RealArithmetic<float>>;

// The component loops are always inlined, so that they unroll into straight code wherever a
// vector operator is used, even in functions too large for the compiler to inline more.
namespace VectorDetail {

template <NumericVector V>
using Components = std::array<ComponentOf<V>, VectorShape<V>::Count>;

template <NumericVector V>
[[gnu::always_inline]] inline Components<V> Split(V v) {
    return std::bit_cast<Components<V>>(v);
}

// The vector of operation(a[i]).
template <auto operation, NumericVector V>
[[gnu::always_inline]] inline V Map(V a) {
    Components<V> x = Split(a), result;
    for (size_t i = 0; i < result.size(); ++i) result[i] = operation(x[i]);
    return std::bit_cast<V>(result);
}

// The Result (a vector or a Boolean vector) of operation(a[i], b[i]).
template <typename Result, auto operation, NumericVector V>
[[gnu::always_inline]] inline Result Zip(V a, V b) {
    Components<V> x = Split(a), y = Split(b);
    std::array<decltype(operation(x[0], y[0])), VectorShape<V>::Count> result;
    for (size_t i = 0; i < result.size(); ++i) result[i] = operation(x[i], y[i]);
    return std::bit_cast<Result>(result);
}

// The vector of operation(a[i], s).
template <auto operation, NumericVector V>
[[gnu::always_inline]] inline V WithScalar(V a, ComponentOf<V> s) {
    Components<V> x = Split(a), result;
    for (size_t i = 0; i < result.size(); ++i) result[i] = operation(x[i], s);
    return std::bit_cast<V>(result);
}

// Whether test(a[i], b[i]) holds for every component.
template <auto test, NumericVector V>
[[gnu::always_inline]] inline bool All(V a, V b) {
    Components<V> x = Split(a), y = Split(b);
    for (size_t i = 0; i < x.size(); ++i)
        if (!test(x[i], y[i])) return false;
    return true;
}

}  // namespace VectorDetail

// Whether two Real components are equal within (|x| + |y| + 1) * 1e-8, each step rounded to
// single precision in this order. Unordered comparisons are false, so a NaN is unequal to
// everything, and two equal infinities are unequal (their difference is a NaN) while an
// infinity equals every finite value and the opposite infinity (the bound is infinite).
inline bool ApproximatelyEqual(float x, float y) {
    float bound = std::fabs(x) + std::fabs(y);
    bound = bound + 1.0f;
    bound = bound * 1e-8f;
    float difference = std::fabs(x - y);
    return bound >= difference;
}

template <NumericVector V>
V operator+(V a, V b) {
    return VectorDetail::Zip<V, ComponentArithmetic<V>::Add>(a, b);
}
template <NumericVector V>
V operator-(V a, V b) {
    return VectorDetail::Zip<V, ComponentArithmetic<V>::Subtract>(a, b);
}
template <NumericVector V>
V operator*(V a, V b) {
    return VectorDetail::Zip<V, ComponentArithmetic<V>::Multiply>(a, b);
}
// An Integer vector divisor has no zero component: callers test it with IsZero first.
template <NumericVector V>
V operator/(V a, V b) {
    return VectorDetail::Zip<V, ComponentArithmetic<V>::Divide>(a, b);
}
template <NumericVector V>
V operator*(V a, ComponentOf<V> s) {
    return VectorDetail::WithScalar<ComponentArithmetic<V>::Multiply>(a, s);
}
// A Real vector is multiplied by the reciprocal of s, computed once, so a component can differ
// in its last bit from a division; a zero s gives infinities and NaNs. An Integer s is not 0.
template <NumericVector V>
V operator/(V a, ComponentOf<V> s) {
    if constexpr (RealVector<V>)
        return a * (1.0f / s);
    else
        return VectorDetail::WithScalar<ComponentArithmetic<V>::Divide>(a, s);
}
template <NumericVector V>
V operator-(V a) {
    return VectorDetail::Map<ComponentArithmetic<V>::Negate>(a);
}

template <IntegerVector V>
V operator~(V a) {
    return VectorDetail::Map<IntegerArithmetic<int32_t>::BitwiseNot>(a);
}
template <IntegerVector V>
V operator&(V a, V b) {
    return VectorDetail::Zip<V, IntegerArithmetic<int32_t>::BitwiseAnd>(a, b);
}
template <IntegerVector V>
V operator|(V a, V b) {
    return VectorDetail::Zip<V, IntegerArithmetic<int32_t>::BitwiseOr>(a, b);
}
template <IntegerVector V>
V operator^(V a, V b) {
    return VectorDetail::Zip<V, IntegerArithmetic<int32_t>::BitwiseXor>(a, b);
}
// Each component by its own count, taken modulo 32.
template <IntegerVector V>
V operator<<(V a, V counts) {
    return VectorDetail::Zip<V, IntegerArithmetic<int32_t>::BitshiftLeft>(a, counts);
}
// Arithmetic: the sign bit is copied in.
template <IntegerVector V>
V operator>>(V a, V counts) {
    return VectorDetail::Zip<V, IntegerArithmetic<int32_t>::BitshiftRight>(a, counts);
}

// Every component equal: exactly for Integer vectors, by ApproximatelyEqual for Real vectors.
// a != b is the negation.
template <NumericVector V>
bool operator==(V a, V b) {
    if constexpr (RealVector<V>)
        return VectorDetail::All<ApproximatelyEqual>(a, b);
    else
        return VectorDetail::All<IntegerArithmetic<int32_t>::TestEquality>(a, b);
}
// One test per component, ordered: false where a Real component is a NaN.
template <NumericVector V>
MaskOf<V> operator<(V a, V b) {
    return VectorDetail::Zip<MaskOf<V>, ComponentArithmetic<V>::TestLessThan>(a, b);
}
template <NumericVector V>
MaskOf<V> operator<=(V a, V b) {
    return VectorDetail::Zip<MaskOf<V>, ComponentArithmetic<V>::TestLessThanOrEqualTo>(a, b);
}
template <NumericVector V>
MaskOf<V> operator>(V a, V b) {
    return VectorDetail::Zip<MaskOf<V>, ComponentArithmetic<V>::TestGreaterThan>(a, b);
}
template <NumericVector V>
MaskOf<V> operator>=(V a, V b) {
    return VectorDetail::Zip<MaskOf<V>, ComponentArithmetic<V>::TestGreaterThanOrEqualTo>(a, b);
}

// The compound forms change the left vector in place.
template <NumericVector V>
V& operator+=(V& a, V b) {
    return a = a + b;
}
template <NumericVector V>
V& operator-=(V& a, V b) {
    return a = a - b;
}
template <NumericVector V>
V& operator*=(V& a, V b) {
    return a = a * b;
}
template <NumericVector V>
V& operator/=(V& a, V b) {
    return a = a / b;
}
template <NumericVector V>
V& operator*=(V& a, ComponentOf<V> s) {
    return a = a * s;
}
template <NumericVector V>
V& operator/=(V& a, ComponentOf<V> s) {
    return a = a / s;
}
template <IntegerVector V>
V& operator&=(V& a, V b) {
    return a = a & b;
}
template <IntegerVector V>
V& operator|=(V& a, V b) {
    return a = a | b;
}
template <IntegerVector V>
V& operator^=(V& a, V b) {
    return a = a ^ b;
}
template <IntegerVector V>
V& operator<<=(V& a, V counts) {
    return a = a << counts;
}
template <IntegerVector V>
V& operator>>=(V& a, V counts) {
    return a = a >> counts;
}

// Every component plus or minus 1.
template <NumericVector V>
V Increment(V a) {
    return VectorDetail::Map<ComponentArithmetic<V>::Increment>(a);
}
template <NumericVector V>
V Decrement(V a) {
    return VectorDetail::Map<ComponentArithmetic<V>::Decrement>(a);
}
// Whether any component is zero: such a vector divisor is refused.
template <NumericVector V>
[[gnu::always_inline]] inline bool IsZero(V a) {
    VectorDetail::Components<V> x = VectorDetail::Split(a);
    for (ComponentOf<V> component : x)
        if (IsZero(component)) return true;
    return false;
}
// The remainder of each component, as the component type's Modulo computes it.
template <NumericVector V>
V Modulo(V a, V b) {
    return VectorDetail::Zip<V, ComponentArithmetic<V>::Modulo>(a, b);
}
template <NumericVector V>
V Modulo(V a, ComponentOf<V> s) {
    return VectorDetail::WithScalar<ComponentArithmetic<V>::Modulo>(a, s);
}
// Each component to the power of its own exponent, or of the one exponent s.
template <NumericVector V>
V Pow(V a, V exponents) {
    return VectorDetail::Zip<V, ComponentArithmetic<V>::Pow>(a, exponents);
}
template <NumericVector V>
V Pow(V a, ComponentOf<V> s) {
    return VectorDetail::WithScalar<ComponentArithmetic<V>::Pow>(a, s);
}

}  // namespace Mivra
