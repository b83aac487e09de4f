/*
 * Produces pseudo-random numbers from a 32-bit linear congruential state and shapes them into
 * ranges, dice, vectors, rotations and bell curves, then binds these to a script type. Draw
 * advances the state and yields 15 bits; the other generators reach it directly or through
 * DrawUnitReal and the range functions. The sequence depends only on the starting state and the
 * order of calls, so changing how many draws a function takes, or their order, changes what every
 * later call returns for a given seed.
 */
#include "script/library/random/Random.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "script/library/core/Binding.hpp"

namespace Mivra {

namespace {

constexpr uint32_t Multiplier = 214013;
constexpr uint32_t Increment = 2531011;
// 1/32767 in single precision (2^-15 + 2^-30): the draw 32767 scales to exactly 1.
constexpr float UnitScale = 1.0f / 32767.0f;
constexpr float TwoPi = 6.2831855f;
constexpr float Pi = 3.1415927f;
constexpr float OneThird = 0.33333334f;
// A bell curve whose standard deviation puts no candidate within three deviations gives up
// after this many candidates and clips the last one.
constexpr int MaxBellCurveCandidates = 1000;

// The length of a bounded vector: a length between the two, raised to the power one third.
float BoundedLength(float unit, float minLength, float maxLength) {
    return std::pow(unit * (maxLength - minLength) + minLength, OneThird);
}

int32_t ReadMaxInteger() { return Random::MaxInteger; }

}  // namespace

// Mixes processor time with LastRandomState, so that generators created within the same clock tick
// can still start differently. The mixed value is written back before anything else is drawn, and
// also kept as Seed.
Random::Random() {
    uint32_t time = static_cast<uint32_t>(std::clock());
    State = (time ^ LastRandomState) * Multiplier + Increment;
    LastRandomState = State;
    Seed = State;
}

Random::Random(int32_t seed) : State(static_cast<uint32_t>(seed)), Seed(static_cast<uint32_t>(seed)) {}

// Resets both words, so setting the same seed again replays the same sequence. Draws change State
// but leave Seed alone.
void Random::SetSeed(int32_t seed) { State = Seed = static_cast<uint32_t>(seed); }

// Unsigned arithmetic wraps modulo 2^32, as the generator needs. Bits 16 to 30 are returned
// because the low bits of such a generator repeat after short periods. Seed 0 makes the state
// 2531011, and the first draw is 2531011 >> 16 = 38.
uint32_t Random::Draw() {
    State = State * Multiplier + Increment;
    LastRandomState = State;
    return (State >> 16) & 0x7FFF;
}

// Both ends can occur: a draw of 0 gives 0 and a draw of 32767 gives 1.
float Random::DrawUnitReal() { return static_cast<float>(Draw()) * UnitScale; }

// Costs two draws, since it goes through RangeInclusiveMax.
bool Random::DrawBoolean() { return RangeInclusiveMax(0, 1) == 1; }

int32_t Random::DrawInteger() { return static_cast<int32_t>(Draw()); }

int32_t Random::RangeInclusiveMax(int32_t min, int32_t max) {
    // Reversed bounds return min without advancing the state; equal bounds still take two draws.
    if (min > max) return min;
    uint32_t high = Draw();
    // Joins two draws, the first in the upper half. They are taken in separate statements because
    // the order of two calls within one expression is not fixed.
    uint32_t combined = high * 65536 + Draw();
    // A span of every Integer wraps to 0: then every combined draw is a valid offset.
    uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1;
    // For -2 to 2 the span is 5; draws 1 and 2 combine to 65538, which leaves 3, and the result is
    // 1.
    uint32_t offset = span != 0 ? combined % span : combined;
    return static_cast<int32_t>(static_cast<uint32_t>(min) + offset);
}

// Takes a single draw, and none when the range is empty, in which case min is returned. For 5 to 8
// the span is 3, so a draw of 10 gives 5 + 1 = 6.
int32_t Random::RangeExclusiveMax(int32_t min, int32_t max) {
    if (min >= max) return min;
    uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    return static_cast<int32_t>(static_cast<uint32_t>(min) + Draw() % span);
}

// Reaches both min and max. Reversed bounds are not rejected; they cover the same interval from
// the other end.
float Random::Range(float min, float max) { return DrawUnitReal() * (max - min) + min; }

int32_t Random::IntegerVariance(int32_t baseValue, int32_t variance) {
    // A negative variance returns the base without drawing. Otherwise both ends are included: base
    // 10 and variance 3 give 7 to 13.
    if (variance < 0) return baseValue;
    uint32_t base = static_cast<uint32_t>(baseValue);
    uint32_t spread = static_cast<uint32_t>(variance);
    return RangeInclusiveMax(static_cast<int32_t>(base - spread), static_cast<int32_t>(base + spread));
}

// Base 10 and variance 2 run from -0.5 * 4 + 10 = 8 to 0.5 * 4 + 10 = 12.
float Random::RealVariance(float baseValue, float variance) {
    return (DrawUnitReal() - 0.5f) * (2.0f * variance) + baseValue;
}

// Six sides draw 0 to 5 and add 1. Zero sides give 0, and a negative count gives 1 because the
// range is then empty; neither draws.
int32_t Random::DieRoll(int32_t sides) { return sides == 0 ? 0 : RangeExclusiveMax(0, sides) + 1; }

// The strict comparison makes a probability of 0 never succeed, even when the draw is 0.
bool Random::Probability(float probabilityOfTrue) { return probabilityOfTrue > DrawUnitReal(); }

Real2 Random::UnitReal2() {
    float angle = DrawUnitReal() * TwoPi;
    return {std::cos(angle), std::sin(angle)};
}

Real2 Random::BoundedReal2(float minLength, float maxLength) {
    float length = BoundedLength(DrawUnitReal(), minLength, maxLength);
    float angle = DrawUnitReal() * TwoPi;
    return {std::cos(angle) * length, std::sin(angle) * length};
}

// A uniform height z with a uniform angle about the axis spreads points evenly over the sphere,
// where two uniform angles would crowd the poles.
Real3 Random::UnitReal3() {
    float z = DrawUnitReal() * 2.0f - 1.0f;
    float angle = DrawUnitReal() * TwoPi - Pi;
    // The radius of the sphere's circle at height z. z stays within -1 to 1, so the root is
    // defined.
    float h = std::sqrt(1.0f - z * z);
    Real3 v{std::cos(angle) * h, std::sin(angle) * h, z};
    // The vector already has length 1 apart from rounding; this step removes the rounding error.
    float scale = 1.0f / std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return {v.X * scale, v.Y * scale, v.Z * scale};
}

Real3 Random::BoundedReal3(float minLength, float maxLength) {
    float length = BoundedLength(DrawUnitReal(), minLength, maxLength);
    Real3 unit = UnitReal3();
    return {unit.X * length, unit.Y * length, unit.Z * length};
}

// Two pairs of uniform deviates inside the unit circle become four normal deviates (the polar
// method); normalised together they give a uniformly distributed unit quaternion.
Quaternion Random::Rotation() {
    float m = DrawUnitReal() * 2.0f - 1.0f;
    float l = DrawUnitReal() * 2.0f - 1.0f;
    float u = DrawUnitReal() * 2.0f - 1.0f;
    float t = DrawUnitReal() * 2.0f - 1.0f;
    // Each pair is redrawn on its own until it falls inside the unit circle, so the number of
    // draws a rotation takes varies.
    while (l * l + m * m > 1.0f) {
        m = DrawUnitReal() * 2.0f - 1.0f;
        l = DrawUnitReal() * 2.0f - 1.0f;
    }
    while (t * t + u * u > 1.0f) {
        u = DrawUnitReal() * 2.0f - 1.0f;
        t = DrawUnitReal() * 2.0f - 1.0f;
    }
    float s = l * l + m * m;
    float q = t * t + u * u;
    float a = -2.0f * std::log(s);
    float b = -2.0f * std::log(q);
    float d = a + b;
    // Dividing by d normalises the result: the first pair contributes s * a / (d * s) = a / d to
    // the squared length and the second b / d, which add up to 1.
    float k1 = std::sqrt(a / (d * s));
    float k2 = std::sqrt(b / (d * q));
    return {m * k1, l * k1, u * k2, t * k2};
}

// Marsaglia's polar method; candidates beyond three deviations are drawn again (a NaN passes).
float Random::BellCurve(float center, float range, float standardDeviation) {
    float g = 0.0f;
    for (int candidate = 0; candidate < MaxBellCurveCandidates; ++candidate) {
        float v;
        float s;
        // Repeats until the point lies strictly inside the circle and off its centre, because s =
        // 0 would break both the logarithm and the division below. u only helps to form s; the
        // second deviate it could give is not used.
        do {
            v = (DrawUnitReal() - 0.5f) * 2.0f;
            float u = (DrawUnitReal() - 0.5f) * 2.0f;
            s = u * u + v * v;
        } while (s >= 1.0f || s == 0.0f);
        g = std::sqrt(-2.0f * std::log(s) / s) * v * standardDeviation;
        // Three deviations map to the full range, so a result lies within range of center: center
        // 10, range 6 and g = 1.5 give 13. The negated test lets a NaN deviation return at once
        // instead of using up every candidate.
        if (!(g < -3.0f || g > 3.0f)) return range * OneThird * g + center;
    }
    return range * OneThird * std::clamp(g, -3.0f, 3.0f) + center;
}

float Random::BellCurveAround(float center, float range) { return BellCurve(center, range, 1.0f); }

// Centre and range of one half keep the result between 0 and 1.
float Random::UnitBellCurve() { return BellCurve(0.5f, 0.5f, 1.0f); }

// Several script names share one method, such as Boolean and CoinFlip, or Quaternion and Rotation,
// and draw alike. Variance and BellCurve are overloaded, told apart by their parameters. The
// strings of parameter names must follow the order of the C++ parameters.
void BindRandom(LibraryBuilder& builder, BoundType* type) {
    BindConstructor<Random, int32_t>(builder, type);
    BindConstructor<Random>(builder, type);
    BindDestructor<Random>(builder, type);
    BindGetterSetter<&Random::GetSeed, &Random::SetSeed>(builder, type, "Seed");
    BindGetterSetter<ReadMaxInteger>(builder, type, "MaxInteger");
    BindMethod<&Random::DrawBoolean>(builder, type, "Boolean");
    BindMethod<&Random::DrawInteger>(builder, type, "Integer");
    BindMethod<&Random::DrawUnitReal>(builder, type, "Real");
    BindMethod<&Random::UnitReal2>(builder, type, "UnitReal2");
    BindMethod<&Random::BoundedReal2>(builder, type, "Real2", "minLength, maxLength");
    BindMethod<&Random::UnitReal3>(builder, type, "UnitReal3");
    BindMethod<&Random::BoundedReal3>(builder, type, "Real3", "minLength, maxLength");
    BindMethod<&Random::Rotation>(builder, type, "Quaternion");
    BindMethod<&Random::RangeInclusiveMax>(builder, type, "RangeInclusiveMax", "min, max");
    BindMethod<&Random::RangeExclusiveMax>(builder, type, "RangeExclusiveMax", "min, max");
    BindMethod<&Random::Range>(builder, type, "Range", "min, max");
    BindMethod<&Random::IntegerVariance>(builder, type, "Variance", "baseValue, variance");
    BindMethod<&Random::RealVariance>(builder, type, "Variance", "baseValue, variance");
    BindMethod<&Random::DieRoll>(builder, type, "DieRoll");
    BindMethod<&Random::Probability>(builder, type, "Probability", "probabilityOfTrue");
    BindMethod<&Random::DrawBoolean>(builder, type, "CoinFlip");
    BindMethod<&Random::Rotation>(builder, type, "Rotation");
    BindMethod<&Random::UnitBellCurve>(builder, type, "BellCurve");
    BindMethod<&Random::BellCurveAround>(builder, type, "BellCurve", "center, range");
    BindMethod<&Random::BellCurve>(builder, type, "BellCurve", "center, range, standardDeviation");
}

}  // namespace Mivra
