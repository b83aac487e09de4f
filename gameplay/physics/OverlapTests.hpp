#pragma once

#include "engine/Vec3.hpp"

class Primitive;

// The overlap tests of the trigger pass: two colliders at the world translations of their
// owners. Boxes use their half sizes, circles their radius.

// Strict overlap on both axes: touching edges do not overlap. z is ignored.
bool OverlapAABBAABB(const Primitive& boxA, Vec3 pA, const Primitive& boxB, Vec3 pB);
// The circle's z counts as a distance from the box's plane.
bool OverlapAABBCircle(const Primitive& box, Vec3 pBox, const Primitive& circle, Vec3 pCircle);
bool OverlapCircleAABB(const Primitive& circle, Vec3 pCircle, const Primitive& box, Vec3 pBox);
// Touching circles overlap; z counts.
bool OverlapCircleCircle(const Primitive& circleA, Vec3 pA, const Primitive& circleB, Vec3 pB);
