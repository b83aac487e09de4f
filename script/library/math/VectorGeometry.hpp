#pragma once

#include "script/library/values/VectorTypes.hpp"

namespace Mivra {

// Real2, Real3 and Real4 as geometric vectors, in single precision. Angles are radians and
// rotations follow the right-hand rule. Most functions take their arguments as they come, so
// their results are the textbook ones for unit vectors only; the interpolations and rotations
// towards a direction normalise their inputs first.

float Dot(Real2 p0, Real2 p1);
float Dot(Real3 p0, Real3 p1);
float Dot(Real4 p0, Real4 p1);
// p0.x * p1.y - p0.y * p1.x: |p0| |p1| sin(angle from p0 to p1).
float PerpDot(Real2 p0, Real2 p1);
Real3 Cross(Real3 p0, Real3 p1);
float LengthSq(Real2 v);
float LengthSq(Real3 v);
float LengthSq(Real4 v);
float Length(Real2 v);
float Length(Real3 v);
float Length(Real4 v);
float Distance(Real2 p0, Real2 p1);
float Distance(Real3 p0, Real3 p1);
float Distance(Real4 p0, Real4 p1);
// The vector times the reciprocal of its length; the zero vector for a length of 1e-20 or less.
Real2 Normalize(Real2 v);
Real3 Normalize(Real3 v);
Real4 Normalize(Real4 v);
// The vector scaled to length 1 when its squared length is at least 1e-16, else unchanged: how
// the Real3 interpolations and the quaternion builders normalise.
Real3 NormalizeIfUsable(Real3 v);

// axis * (vector . axis).
Real3 Project(Real3 vector, Real3 axis);
// 2 (vector . axis) axis - vector: the mirror image of vector about the line of the axis.
Real3 Reflect(Real3 vector, Real3 axis);
// The rotation matrix of the axis, as given, applied to the vector.
Real3 RotateVector(Real3 vector, Real3 axis, float radians);

// The arc-cosine of the dot product limited to [-1, 1].
float AngleBetween(Real2 p0, Real2 p1);
float AngleBetween(Real3 p0, Real3 p1);
// The angle between p0 and p1, negative when p1 lies on the side of p0 x up.
float SignedAngle(Real3 p0, Real3 p1, Real3 up);
// The angle about the z-axis from the x-axis to the vector; z is ignored.
float Angle2D(Real3 v);

// Along the great circle from start through end by the fraction t of the angle between them;
// opposite directions turn through a perpendicular.
Real2 Slerp(Real2 start, Real2 end, float t);
Real3 Slerp(Real3 start, Real3 end, float t);
// The direction of p0 turned towards p1 by at most maxRadians: a unit vector, p1's direction
// once the angle left is no more than maxRadians.
Real2 RotateTowards(Real2 p0, Real2 p1, float maxRadians);
Real3 RotateTowards(Real3 p0, Real3 p1, float maxRadians);

}  // namespace Mivra
