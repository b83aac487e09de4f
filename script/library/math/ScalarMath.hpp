#pragma once

#include <cstdint>

namespace Mivra {

// What the Math functions compute for one component. Real arithmetic is single precision
// except where a function says otherwise; Integer arithmetic wraps.
namespace RealMath {

// The single-precision values nearest pi and e.
inline constexpr float Pi = 3.1415927f;
inline constexpr float E = 2.7182817f;

// The arc-cosine and arc-sine of a value that may lie a little outside [-1, 1]: a value
// strictly between 1 and 1.00001 counts as 1, one strictly between -1.00001 and -1 as -1.
float ACosNearOne(float a);
float ASinNearOne(float a);
// Outside the tolerance above (a NaN is inside it).
bool OutsideUnitRange(float a);
// The two-argument arc-tangent of y over x in double precision, rounded to single.
float ATan2(float y, float x);

float Abs(float a);
float ATan(float a);
float Cos(float a);
float Sin(float a);
float Tan(float a);
// The hyperbolic functions of the argument widened to double, rounded to single.
float Cosh(float a);
float Sinh(float a);
float Tanh(float a);
float Exp(float a);
float Exp2(float a);
float Log(float a);
float Log10(float a);
float Log2(float a);
float Pow(float base, float exponent);
float Sqrt(float a);
bool IsNegative(float a);
// 1 / sqrt(a), exactly.
float RSqrt(float a);
float FMod(float numerator, float denominator);
// The denominator is 0 or -0 (a NaN is not).
bool HasZeroDenominator(float numerator, float denominator);

float Ceil(float a);
float Floor(float a);
// Floor(a + 0.5): halves round towards positive infinity.
float Round(float a);
// Towards zero, exactly as through a 32-bit Integer for magnitudes below 2^31 (so -0.5 gives
// +0); larger magnitudes, infinities and NaN are integral already and stay as they are.
float Truncate(float a);
// The rounding of a at a place: a / d rounded, times d, where d is base to the power of
// |places| (by squaring, in single precision), inverted for a negative places.
float AtPlace(float (*rounding)(float), float a, int32_t places, int32_t base);
template <float (*Rounding)(float)>
float AtPlaceOfBase(float a, int32_t places, int32_t base) {
    return AtPlace(Rounding, a, places, base);
}
template <float (*Rounding)(float)>
float AtDecimalPlace(float a, int32_t places) {
    return AtPlace(Rounding, a, places, 10);
}

// min when min > max.
float Clamp(float value, float min, float max);
// a when it is larger than b, else b: Max(NaN, 1) is 1, Max(1, NaN) NaN.
float Max(float a, float b);
// b when a is larger than b, else a: Min(NaN, 1) is NaN, Min(1, NaN) 1.
float Min(float a, float b);
// |a - Truncate(a)|.
float Frac(float a);
float Lerp(float start, float end, float t);
float Saturate(float a);
// -1 for a negative a, else 1 (0, -0 and NaN included).
float Sign(float a);
float SmoothStep(float min, float max, float x);
// 1 when x >= y, else 0 (0 for a NaN).
float Step(float y, float x);
float ToRadians(float degrees);
float ToDegrees(float radians);
// epsilon >= |p0 - p1|; false for a NaN difference.
bool ApproximatelyEqual(float p0, float p1, float epsilon);

}  // namespace RealMath

namespace IntegerMath {

// The most negative Integer stays as it is.
int32_t Abs(int32_t a);
// min when min > max.
int32_t Clamp(int32_t value, int32_t min, int32_t max);
int32_t CountBits(int32_t a);
int32_t Max(int32_t a, int32_t b);
int32_t Min(int32_t a, int32_t b);
// -1 for a negative a, else 1.
int32_t Sign(int32_t a);

}  // namespace IntegerMath

}  // namespace Mivra
