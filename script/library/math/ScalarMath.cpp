/*
 * Supplies the per-component arithmetic for Real and Integer values as stateless free functions.
 * Much of it forwards to the standard library; the rest settles what happens at the edges: NaN,
 * values just outside a domain, crossed limits and the most negative Integer. The direction of a
 * comparison often decides where a NaN goes, so rewriting one into its apparent equivalent can
 * change results. The quaternion and matrix code relies on ACosNearOne and ATan2.
 */
#include "script/library/math/ScalarMath.hpp"

#include <bit>
#include <cmath>

namespace Mivra {

namespace RealMath {

namespace {

// The tolerance around -1 and 1 of the arc-cosine and the arc-sine.
constexpr float NearOne = 1.00001f;

// Values beyond the tolerance pass through unchanged, so the arc-cosine of 1.1 is still NaN.
float LimitNearOne(float a) {
    if (a > 1.0f && a < NearOne) return 1.0f;
    if (a < -1.0f && a > -NearOne) return -1.0f;
    return a;
}

// The first Real whose magnitude no Integer reaches.
constexpr float IntegerLimit = 2147483648.0f;

}  // namespace

float ACosNearOne(float a) { return std::acos(LimitNearOne(a)); }

float ASinNearOne(float a) { return std::asin(LimitNearOne(a)); }

// The bounds are inclusive because LimitNearOne's are strict: NearOne itself is not pulled back to
// 1.
bool OutsideUnitRange(float a) { return a <= -NearOne || a >= NearOne; }

float ATan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }

float Abs(float a) { return std::fabs(a); }
float ATan(float a) { return std::atan(a); }
float Cos(float a) { return std::cos(a); }
float Sin(float a) { return std::sin(a); }
float Tan(float a) { return std::tan(a); }
float Cosh(float a) { return static_cast<float>(std::cosh(static_cast<double>(a))); }
float Sinh(float a) { return static_cast<float>(std::sinh(static_cast<double>(a))); }
float Tanh(float a) { return static_cast<float>(std::tanh(static_cast<double>(a))); }
float Exp(float a) { return std::exp(a); }
float Exp2(float a) { return std::pow(2.0f, a); }
float Log(float a) { return std::log(a); }
float Log10(float a) { return std::log10(a); }
float Log2(float a) { return std::log2(a); }
float Pow(float base, float exponent) { return std::pow(base, exponent); }
float Sqrt(float a) { return std::sqrt(a); }
bool IsNegative(float a) { return a < 0.0f; }
float RSqrt(float a) { return 1.0f / std::sqrt(a); }
float FMod(float numerator, float denominator) { return std::fmod(numerator, denominator); }
bool HasZeroDenominator(float, float denominator) { return denominator == 0.0f; }

float Ceil(float a) { return std::ceil(a); }
float Floor(float a) { return std::floor(a); }
// 2.5 gives 3 and -2.5 gives -2.
float Round(float a) { return std::floor(a + 0.5f); }

float Truncate(float a) {
    // The negated test also catches NaN. Converting such values to int32_t would be undefined
    // behaviour.
    if (!(std::fabs(a) < IntegerLimit)) return a;
    return static_cast<float>(static_cast<int32_t>(a));
}

float AtPlace(float (*rounding)(float), float a, int32_t places, int32_t base) {
    float scale = 1.0f;
    auto factor = static_cast<float>(base);
    // Negating as unsigned gives the right magnitude even for the most negative places.
    uint32_t exponent = places < 0 ? 0u - static_cast<uint32_t>(places) : static_cast<uint32_t>(places);
    for (;;) {
        // Takes the powers whose bits are set in the exponent: 5 is binary 101, so scale collects
        // factor and then factor to the 4th.
        if ((exponent & 1) != 0) scale *= factor;
        if (exponent < 2) break;
        exponent /= 2;
        factor *= factor;
    }
    if (places < 0) scale = 1.0f / scale;
    // Positive places lie left of the point: rounding 1234 at place 2 in base 10 gives 12.34, then
    // 12, then 1200. Place -1 divides by 0.1 and so keeps one decimal.
    return rounding(a / scale) * scale;
}

float Clamp(float value, float min, float max) {
    float limited = value > max ? max : value;
    // Testing min last is what lets it win over a smaller max. A NaN value fails both tests and is
    // returned.
    return min > limited ? min : limited;
}

float Max(float a, float b) { return a > b ? a : b; }
float Min(float a, float b) { return a > b ? b : a; }
float Frac(float a) { return std::fabs(a - Truncate(a)); }
// This form gives exactly end at t = 1 for finite inputs; t is not limited to [0, 1].
float Lerp(float start, float end, float t) { return (1.0f - t) * start + end * t; }

float Saturate(float a) {
    if (a > 1.0f) return 1.0f;
    if (a < 0.0f) return 0.0f;
    return a;
}

float Sign(float a) { return a < 0.0f ? -1.0f : 1.0f; }

float SmoothStep(float min, float max, float x) {
    // A u of 0.25 yields 2.5 * 0.0625 = 0.15625. When min equals max, an x above gives 1 and an x
    // below gives 0.
    float u = (x - min) / (max - min);
    if (u > 1.0f)
        u = 1.0f;
    else if (u < 0.0f)
        u = 0.0f;
    return (3.0f - 2.0f * u) * (u * u);
}

float Step(float y, float x) { return x >= y ? 1.0f : 0.0f; }
float ToRadians(float degrees) { return degrees * 0.017453292f; }
float ToDegrees(float radians) { return radians * 57.295776f; }
bool ApproximatelyEqual(float p0, float p1, float epsilon) { return epsilon >= std::fabs(p0 - p1); }

}  // namespace RealMath

namespace IntegerMath {

// The negation is done unsigned because signed overflow is undefined.
int32_t Abs(int32_t a) { return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a; }

int32_t Clamp(int32_t value, int32_t min, int32_t max) {
    int32_t limited = value < max ? value : max;
    return min > limited ? min : limited;
}

// std::popcount accepts unsigned types only; -1 counts 32 bits.
int32_t CountBits(int32_t a) { return std::popcount(static_cast<uint32_t>(a)); }
int32_t Max(int32_t a, int32_t b) { return b < a ? a : b; }
int32_t Min(int32_t a, int32_t b) { return b < a ? b : a; }
int32_t Sign(int32_t a) { return a < 0 ? -1 : 1; }

}  // namespace IntegerMath

}  // namespace Mivra
