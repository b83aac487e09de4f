/*
 * Implements single-precision vector arithmetic, from dot products and lengths up to rotation and
 * interpolation between directions. The larger functions are built on the small ones: lengths come
 * from Dot, normalisation from the lengths, and both forms of RotateTowards normalise their inputs
 * and pass them to TurnTowards, which picks a fraction for Slerp. Slerp in turn finds a direction
 * perpendicular to its start and lets AlongCircle combine the two. There is no shared state; what
 * differs between functions is how they treat vectors too short to normalise.
 */
#include "script/library/math/VectorGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "script/library/math/ScalarMath.hpp"

namespace Mivra {

namespace {

// A vector shorter than this has no direction.
constexpr float ShortestLength = 1e-20f;
// The Real3 normalisations leave vectors of a smaller squared length as they are...
constexpr float ShortestLengthSq3 = 1e-16f;
// ... and the Real2 ones those whose squared length is not above this.
constexpr float ShortestLengthSq2 = 1e-8f;
// An angle left to turn that counts as none.
constexpr float SmallestAngle = 1e-7f;

Real2 Scale(Real2 v, float s) { return {v.X * s, v.Y * s}; }
Real3 Scale(Real3 v, float s) { return {v.X * s, v.Y * s, v.Z * s}; }
Real2 Add(Real2 a, Real2 b) { return {a.X + b.X, a.Y + b.Y}; }
Real3 Add(Real3 a, Real3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Real2 Subtract(Real2 a, Real2 b) { return {a.X - b.X, a.Y - b.Y}; }
Real3 Subtract(Real3 a, Real3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

// Rounding can put the dot product of two unit vectors just above 1, where acos would return NaN.
// Vectors longer than 1 are limited too, so their angle may come out as 0 or pi.
float ClampedACos(float d) { return std::acos(std::clamp(d, -1.0f, 1.0f)); }

Real2 NormalizeIfUsable(Real2 v) { return std::fabs(LengthSq(v)) > ShortestLengthSq2 ? Normalize(v) : v; }

// start cos(angle t) + direction sin(angle t).
template <typename Vector>
Vector AlongCircle(Vector start, Vector direction, float angle, float t) {
    // Traces a circle only if start and direction are perpendicular and of unit length; t = 0
    // gives start and t = 1 the point a full angle away.
    return Add(Scale(start, std::cos(angle * t)), Scale(direction, std::sin(angle * t)));
}

// Slerp of the normalised directions by maxRadians over the angle between them, at most all of it.
template <typename Vector>
Vector TurnTowards(Vector from, Vector to, float maxRadians) {
    float angle = ClampedACos(Dot(from, to));
    // Avoids dividing by a vanishing angle below. Written as a negation so that a NaN angle
    // returns the target as well.
    if (!(angle > SmallestAngle)) return to;
    // With 1.2 radians between the directions and maxRadians 0.3 the fraction is 0.25. Only the
    // upper end is limited, so a negative maxRadians turns away from the target.
    return Slerp(from, to, std::min(maxRadians / angle, 1.0f));
}

}  // namespace

float Dot(Real2 p0, Real2 p1) { return p0.X * p1.X + p0.Y * p1.Y; }
float Dot(Real3 p0, Real3 p1) { return p0.X * p1.X + p0.Y * p1.Y + p0.Z * p1.Z; }
float Dot(Real4 p0, Real4 p1) { return p0.X * p1.X + p0.Y * p1.Y + p0.Z * p1.Z + p0.W * p1.W; }

// Positive when p1 lies counter-clockwise of p0: (1, 0) and (0, 1) give 1.
float PerpDot(Real2 p0, Real2 p1) { return p0.X * p1.Y - p0.Y * p1.X; }

Real3 Cross(Real3 p0, Real3 p1) {
    return {p0.Y * p1.Z - p0.Z * p1.Y, p0.Z * p1.X - p0.X * p1.Z, p0.X * p1.Y - p0.Y * p1.X};
}

float LengthSq(Real2 v) { return Dot(v, v); }
float LengthSq(Real3 v) { return Dot(v, v); }
float LengthSq(Real4 v) { return Dot(v, v); }
float Length(Real2 v) { return std::sqrt(LengthSq(v)); }
float Length(Real3 v) { return std::sqrt(LengthSq(v)); }
float Length(Real4 v) { return std::sqrt(LengthSq(v)); }
float Distance(Real2 p0, Real2 p1) { return Length(Subtract(p0, p1)); }
float Distance(Real3 p0, Real3 p1) { return Length(Subtract(p0, p1)); }
float Distance(Real4 p0, Real4 p1) { return Length(Real4{p0.X - p1.X, p0.Y - p1.Y, p0.Z - p1.Z, p0.W - p1.W}); }

Real2 Normalize(Real2 v) {
    float length = Length(v);
    // The negated test sends a NaN length to the zero vector too, and it keeps the reciprocal
    // finite for tiny vectors. The Real3 and Real4 forms do the same.
    if (!(length > ShortestLength)) return {0, 0};
    return Scale(v, 1.0f / length);
}

Real3 Normalize(Real3 v) {
    float length = Length(v);
    if (!(length > ShortestLength)) return {0, 0, 0};
    return Scale(v, 1.0f / length);
}

Real4 Normalize(Real4 v) {
    float length = Length(v);
    if (!(length > ShortestLength)) return {0, 0, 0, 0};
    float r = 1.0f / length;
    return {v.X * r, v.Y * r, v.Z * r, v.W * r};
}

Real3 NormalizeIfUsable(Real3 v) {
    float lengthSq = LengthSq(v);
    // The threshold on the squared length corresponds to a length of 1e-8. Shorter vectors, the
    // zero vector included, come back unchanged, so callers cannot count on a unit result.
    return lengthSq >= ShortestLengthSq3 ? Scale(v, 1.0f / std::sqrt(lengthSq)) : v;
}

// Nothing divides by the axis's squared length, so the axis must be a unit vector for a true
// projection: (3, 0, 0) on (2, 0, 0) gives (12, 0, 0).
Real3 Project(Real3 vector, Real3 axis) { return Scale(axis, Dot(vector, axis)); }

// For vector (1, 1, 0) and axis (1, 0, 0) the dot product is 1 and the result (1, -1, 0).
Real3 Reflect(Real3 vector, Real3 axis) { return Subtract(Scale(axis, 2.0f * Dot(vector, axis)), vector); }

// Each row below is one row of the axis-angle matrix. Turning (1, 0, 0) about (0, 0, 1) by a
// quarter turn has c = 0 and s = k = 1, and gives (0, 1, 0).
Real3 RotateVector(Real3 vector, Real3 axis, float radians) {
    float c = std::cos(radians);
    float s = std::sin(radians);
    float k = 1.0f - c;
    float ax = axis.X, ay = axis.Y, az = axis.Z;
    float vx = vector.X, vy = vector.Y, vz = vector.Z;
    return {vx * (ax * ax * k + c) + vy * (ax * ay * k - az * s) + vz * (ax * az * k + ay * s),
            vx * (ax * ay * k + az * s) + vy * (ay * ay * k + c) + vz * (ay * az * k - ax * s),
            vx * (ax * az * k - ay * s) + vy * (ay * az * k + ax * s) + vz * (az * az * k + c)};
}

float AngleBetween(Real2 p0, Real2 p1) { return ClampedACos(Dot(p0, p1)); }
float AngleBetween(Real3 p0, Real3 p1) { return ClampedACos(Dot(p0, p1)); }

// With p0 along x and up along z, side is (0, -1, 0), so p1 along y gets +pi/2 and along -y gets
// -pi/2. If p0 is parallel to up, side is zero and the angle stays positive.
float SignedAngle(Real3 p0, Real3 p1, Real3 up) {
    Real3 side = NormalizeIfUsable(Cross(p0, up));
    float angle = ClampedACos(Dot(p0, p1));
    return Dot(p1, side) > 0.0f ? -angle : angle;
}

float Angle2D(Real3 v) { return RealMath::ATan2(v.Y, v.X); }

Real2 Slerp(Real2 start, Real2 end, float t) {
    float d = Dot(start, end);
    float angle = RealMath::ACosNearOne(d);
    // Removing start's share of end leaves the perpendicular part. For exact opposites nothing
    // would remain, so start turned a quarter counter-clockwise is used. The inputs are taken as
    // given; RotateTowards normalises them beforehand.
    Real2 direction = d == -1.0f ? Real2{-start.Y, start.X} : Subtract(end, Scale(start, d));
    return AlongCircle(start, NormalizeIfUsable(direction), angle, t);
}

Real3 Slerp(Real3 start, Real3 end, float t) {
    Real3 from = NormalizeIfUsable(start);
    Real3 to = NormalizeIfUsable(end);
    // Clamping keeps acos defined and turns any value below -1 into exactly -1, which the test for
    // opposite directions relies on.
    float d = std::clamp(Dot(from, to), -1.0f, 1.0f);
    float angle = std::acos(d);
    Real3 direction;
    // Opposite directions have no unique plane, so a perpendicular is chosen that cannot be zero:
    // the first form when from lies in the YZ plane, the second when its X is non-zero. From (0,
    // 0, 1) the turn goes through (0, -1, 0).
    if (d != -1.0f)
        direction = Subtract(to, Scale(from, d));
    else if (from.X == 0.0f)
        direction = {0.0f, -from.Z, from.Y};
    else
        direction = {-from.Y, from.X, 0.0f};
    return AlongCircle(from, NormalizeIfUsable(direction), angle, t);
}

Real2 RotateTowards(Real2 p0, Real2 p1, float maxRadians) {
    return TurnTowards(NormalizeIfUsable(p0), NormalizeIfUsable(p1), maxRadians);
}

Real3 RotateTowards(Real3 p0, Real3 p1, float maxRadians) {
    return TurnTowards(NormalizeIfUsable(p0), NormalizeIfUsable(p1), maxRadians);
}

}  // namespace Mivra
