#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

// The arithmetic of the scalar value types as scripts see it, each operation a static function
// named after it: integers wrap and never trap, reals follow IEEE in their own precision. The
// components of the vector types compute with the same functions.

namespace Mivra {

// A divisor that the division and modulo of a script value refuse: 0, and for reals -0.0 too,
// but not a NaN.
template <typename T>
    requires std::is_arithmetic_v<T>
constexpr bool IsZero(T value) {
    return value == 0;
}

// The tests of a scalar type T, as C++ compares T, each giving a Boolean byte. For reals they are
// exact and ordered: a NaN equals nothing and orders with nothing, and 0.0 equals -0.0.
template <typename T>
struct ScalarTests {
    static uint8_t TestEquality(T a, T b) { return a == b; }
    static uint8_t TestInequality(T a, T b) { return a != b; }
    static uint8_t TestLessThan(T a, T b) { return a < b; }
    static uint8_t TestLessThanOrEqualTo(T a, T b) { return a <= b; }
    static uint8_t TestGreaterThan(T a, T b) { return a > b; }
    static uint8_t TestGreaterThanOrEqualTo(T a, T b) { return a >= b; }
};

// The operations of a signed integer type T (Integer, DoubleInteger), wrapping in its width.
template <typename T>
struct IntegerArithmetic : ScalarTests<T> {
    using Unsigned = std::make_unsigned_t<T>;
    static constexpr uint32_t Bits = sizeof(T) * 8;
    // A shift uses the low bits of its count: 5 of them for 32-bit values, so a count of 32
    // shifts by 0 and -1 by 31; 8 for 64-bit values, whose counts of 64 to 255 shift every bit
    // out.
    static constexpr T ShiftCountMask = sizeof(T) == 4 ? 31 : 255;

    static T Wrap(Unsigned value) { return static_cast<T>(value); }

    static T Negate(T a) { return Wrap(Unsigned{0} - static_cast<Unsigned>(a)); }
    static T BitwiseNot(T a) { return ~a; }
    static T Increment(T a) { return Wrap(static_cast<Unsigned>(a) + 1u); }
    static T Decrement(T a) { return Wrap(static_cast<Unsigned>(a) - 1u); }
    static T Add(T a, T b) { return Wrap(static_cast<Unsigned>(a) + static_cast<Unsigned>(b)); }
    static T Subtract(T a, T b) { return Wrap(static_cast<Unsigned>(a) - static_cast<Unsigned>(b)); }
    static T Multiply(T a, T b) { return Wrap(static_cast<Unsigned>(a) * static_cast<Unsigned>(b)); }
    // Truncates toward zero; the minimum value divided by -1 wraps to itself, with remainder 0.
    // The divisor is not 0: callers test it with IsZero first.
    static T Divide(T a, T b) { return b == -1 ? Negate(a) : a / b; }
    // The remainder takes the sign of the dividend.
    static T Modulo(T a, T b) { return b == -1 ? 0 : a % b; }
    // 1 for an exponent of 0, 0 for a negative one; otherwise repeated squaring, wrapping. Once
    // the result is 0 it stays 0.
    static T Pow(T base, T exponent) {
        Unsigned result = exponent >= 0 ? 1 : 0;
        auto factor = static_cast<Unsigned>(base);
        while (exponent != 0 && result != 0) {
            if ((exponent & 1) != 0) result *= factor;
            factor *= factor;
            exponent >>= 1;
        }
        return Wrap(result);
    }
    static T BitshiftLeft(T a, T b) {
        auto count = static_cast<uint32_t>(b & ShiftCountMask);
        return count < Bits ? Wrap(static_cast<Unsigned>(a) << count) : 0;
    }
    // Arithmetic: the sign bit is copied in, and fills the value once every bit is shifted out.
    static T BitshiftRight(T a, T b) {
        auto count = static_cast<uint32_t>(b & ShiftCountMask);
        return a >> (count < Bits ? count : Bits - 1);
    }
    static T BitwiseOr(T a, T b) { return a | b; }
    static T BitwiseXor(T a, T b) { return a ^ b; }
    static T BitwiseAnd(T a, T b) { return a & b; }
};

// The operations of an IEEE type T (Real in single precision, DoubleReal in double), rounded to
// nearest in T's own precision: infinities and NaNs come out as the hardware makes them.
template <typename T>
struct RealArithmetic : ScalarTests<T> {
    // Flips the sign bit: 0.0 becomes -0.0, a NaN keeps its payload.
    static T Negate(T a) { return -a; }
    static T Increment(T a) { return a + T{1}; }
    static T Decrement(T a) { return a - T{1}; }
    static T Add(T a, T b) { return a + b; }
    static T Subtract(T a, T b) { return a - b; }
    static T Multiply(T a, T b) { return a * b; }
    static T Divide(T a, T b) { return a / b; }
    // The exact remainder of the quotient truncated toward zero (fmod): the sign of a, smaller
    // than b in magnitude.
    static T Modulo(T a, T b) { return std::fmod(a, b); }
    // powf for Real, pow for DoubleReal.
    static T Pow(T base, T exponent) { return std::pow(base, exponent); }
};

}  // namespace Mivra
