#pragma once

#include "script/library/values/VectorTypes.hpp"

namespace Mivra {

class Call;
class ExceptionReport;

// Quaternions as rotations: a unit quaternion (sin(a/2) axis, cos(a/2)) turns by a radians about
// the unit axis, counter-clockwise when the axis points at the viewer. Products are Hamilton
// products, and a x b applies b first. Nothing is normalised unless a function says so.

inline constexpr Quaternion IdentityQuaternion{0, 0, 0, 1};

// The Hamilton product a x b.
Quaternion Product(Quaternion a, Quaternion b);
// The vector part of q (v, 0) q*: v rotated by q, and scaled by q's squared length.
Real3 Rotate(Real3 v, Quaternion q);

// The turn by the radians about the axis as given (a non-unit axis gives a non-unit quaternion).
Quaternion ToQuaternion(Real3 axis, float radians);
// The orientation whose local -Z is facing and whose local Y is up; nothing is made orthogonal.
Quaternion ToQuaternion(Real3 facing, Real3 up);
Quaternion ToQuaternion(Real3 facing, Real3 up, Real3 right);
// From Euler angles through their rotation matrix...
Quaternion ToQuaternion(float xRadians, float yRadians, float zRadians);
// ... and directly from the half angles: the same rotation, possibly of the opposite sign.
Quaternion ToQuaternion(Real3 eulerRadians);
// The shortest turn from the direction of start to that of end; the identity for parallel or
// opposite directions.
Quaternion RotationQuaternionBetween(Real3 start, Real3 end);

// The rotation angle from p0 to p1 the shorter way, in [0, pi].
float AngleBetween(Quaternion p0, Quaternion p1);
// The weights of the spherical interpolation, or of the linear one for nearly equal
// rotations; the shorter way round. Not normalised.
Quaternion Slerp(Quaternion start, Quaternion end, float t);
Quaternion RotateTowards(Quaternion p0, Quaternion p1, float maxRadians);

// by x the and the rotated vector, in the two parameter orders that Math offers.
Quaternion Multiply(Quaternion by, Quaternion the);
Real3 Multiply(Quaternion by, Real3 the);
Quaternion Transform(Quaternion the, Quaternion by);
Real3 Transform(Real3 the, Quaternion by);

// The conjugate divided by the squared length; raises for a quaternion of squared length 0.
void InvertQuaternion(Call& call, ExceptionReport& report);
Quaternion Identity();

}  // namespace Mivra
