/*
 * Builds the rotation functions on one Hamilton product: Rotate applies it twice, and Multiply and
 * Transform are thin parameter orders over Product and Rotate. Orientations given as axes or as
 * three separate angles go through RotationMatrix, while the axis-angle and single-vector Euler
 * forms work from half angles. The angle and interpolation functions treat q and -q as the same
 * rotation, so they look at the magnitude or the sign of a dot product. They expect unit
 * quaternions and do not normalise their results.
 */
#include "script/library/math/Quaternions.hpp"

#include <algorithm>
#include <cmath>

#include "script/library/math/RotationMatrix.hpp"
#include "script/library/math/ScalarMath.hpp"
#include "script/library/math/VectorGeometry.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {

namespace {

// Squared lengths of rotation axes below this leave the axis as it is.
constexpr float ShortestAxisLengthSq = 1e-16f;
// Rotations whose dot product is within this of 1 in magnitude are blended linearly.
constexpr float NearlyEqualRotations = 1e-5f;
// An angle left to turn that counts as none.
constexpr float SmallestAngle = 1e-7f;

float Dot(Quaternion a, Quaternion b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W; }

Real3 Scale(Real3 v, float s) { return {v.X * s, v.Y * s, v.Z * s}; }

// The turn from p0 to p1 the shorter way.
float ShorterAngle(Quaternion p0, Quaternion p1) {
    // Rounding can push the dot product of two unit quaternions just past 1, where the arc-cosine
    // would be NaN.
    float d = std::clamp(Dot(p0, p1), -1.0f, 1.0f);
    // The dot product is the cosine of half the turn, hence the doubling. Its magnitude folds q
    // and -q together and keeps the result at or below pi.
    return 2.0f * std::acos(std::fabs(d));
}

}  // namespace

Quaternion Product(Quaternion a, Quaternion b) {
    return {a.W * b.X + b.W * a.X + (a.Y * b.Z - a.Z * b.Y), a.W * b.Y + b.W * a.Y + (a.Z * b.X - a.X * b.Z),
            a.W * b.Z + b.W * a.Z + (a.X * b.Y - a.Y * b.X), a.W * b.W - (a.X * b.X + a.Y * b.Y + a.Z * b.Z)};
}

Real3 Rotate(Real3 v, Quaternion q) {
    // The conjugate takes the place of the inverse, which is exact for a unit q; a q of length 2
    // makes the vector 4 times as long.
    Quaternion turned = Product(Product(q, {v.X, v.Y, v.Z, 0.0f}), {-q.X, -q.Y, -q.Z, q.W});
    return {turned.X, turned.Y, turned.Z};
}

Quaternion ToQuaternion(Real3 axis, float radians) {
    float half = radians * 0.5f;
    float s = std::sin(half);
    return {axis.X * s, axis.Y * s, axis.Z * s, std::cos(half)};
}

Quaternion ToQuaternion(Real3 facing, Real3 up) {
    // Facing (0, 0, -1) with up (0, 1, 0) gives the right axis (1, 0, 0), so the matrix and the
    // result are the identity.
    return RotationMatrix::FromColumns(Cross(facing, up), up, Scale(facing, -1.0f)).ToQuaternion();
}

Quaternion ToQuaternion(Real3 facing, Real3 up, Real3 right) {
    return RotationMatrix::FromColumns(right, up, Scale(facing, -1.0f)).ToQuaternion();
}

Quaternion ToQuaternion(float xRadians, float yRadians, float zRadians) {
    return RotationMatrix::FromEulerAngles(xRadians, yRadians, zRadians).ToQuaternion();
}

Quaternion ToQuaternion(Real3 eulerRadians) {
    float ci = std::cos(eulerRadians.X * 0.5f), si = std::sin(eulerRadians.X * 0.5f);
    float cj = std::cos(eulerRadians.Y * 0.5f), sj = std::sin(eulerRadians.Y * 0.5f);
    float ch = std::cos(eulerRadians.Z * 0.5f), sh = std::sin(eulerRadians.Z * 0.5f);
    float cc = ci * ch, cs = ci * sh, sc = si * ch, ss = si * sh;
    // The expanded product of the half turns about Z, Y and X, with X applied first. A right angle
    // about X alone gives (0.7071, 0, 0, 0.7071).
    return {cj * sc - sj * cs, cj * ss + sj * cc, cj * cs - sj * sc, cj * cc + sj * ss};
}

Quaternion RotationQuaternionBetween(Real3 start, Real3 end) {
    Real3 from = NormalizeIfUsable(start);
    Real3 to = NormalizeIfUsable(end);
    Real3 axis = Cross(from, to);
    float length = LengthSq(axis);
    if (length >= ShortestAxisLengthSq) {
        length = std::sqrt(length);
        axis = Scale(axis, 1.0f / length);
    }
    // Here length is the root if the axis was scaled and still the squared length if not; it is 0
    // in the same case either way.
    if (length == 0.0f) return IdentityQuaternion;
    float half = RealMath::ACosNearOne(Dot(from, to)) * 0.5f;
    Real3 vector = Scale(axis, std::sin(half));
    return {vector.X, vector.Y, vector.Z, std::cos(half)};
}

float AngleBetween(Quaternion p0, Quaternion p1) { return ShorterAngle(p0, p1); }

Quaternion Slerp(Quaternion start, Quaternion end, float t) {
    float d = Dot(start, end);
    float magnitude = std::fabs(d);
    float startWeight = 1.0f - t;
    float endWeight = t;
    // Near a magnitude of 1 the sine below tends to 0 and the division would lose its meaning, so
    // the linear weights stay.
    if (1.0f - magnitude > NearlyEqualRotations) {
        float angle = RealMath::ACosNearOne(magnitude);
        float sine = std::sin(angle);
        startWeight = std::sin((1.0f - t) * angle) / sine;
        endWeight = std::sin(t * angle) / sine;
    }
    // Negating the weight is the same as blending towards -end, the same rotation reached the
    // shorter way.
    if (d < 0.0f) endWeight = -endWeight;
    return {start.X * startWeight + end.X * endWeight, start.Y * startWeight + end.Y * endWeight,
            start.Z * startWeight + end.Z * endWeight, start.W * startWeight + end.W * endWeight};
}

Quaternion RotateTowards(Quaternion p0, Quaternion p1, float maxRadians) {
    float angle = ShorterAngle(p0, p1);
    // Avoids dividing by an angle of 0; written as a negation so that a NaN angle also ends at p1.
    if (!(angle > SmallestAngle)) return p1;
    // The cap at 1 prevents overshooting: with pi/2 left and pi/8 allowed, t is 0.25.
    return Slerp(p0, p1, std::min(maxRadians / angle, 1.0f));
}

Quaternion Multiply(Quaternion by, Quaternion the) { return Product(by, the); }
Real3 Multiply(Quaternion by, Real3 the) { return Rotate(the, by); }
Quaternion Transform(Quaternion the, Quaternion by) { return Product(by, the); }
Real3 Transform(Real3 the, Quaternion by) { return Rotate(the, by); }

void InvertQuaternion(Call& call, ExceptionReport& report) {
    auto q = call.Get<Quaternion>(0);
    float lengthSq = Dot(q, q);
    if (lengthSq == 0.0f) {
        static const Vorn::String message(
            "Attempting to invert a zero length quaternion which would result in a 0 division");
        call.GetState()->ThrowException(report, message);
        return;
    }
    float r = 1.0f / lengthSq;
    // For (0, 0, 0, 2) the squared length is 4 and W becomes 0.5. The return slot is written on
    // this path only.
    call.Set(Call::ReturnIndex, Quaternion{-q.X * r, -q.Y * r, -q.Z * r, q.W * r});
}

Quaternion Identity() { return IdentityQuaternion; }

}  // namespace Mivra
