#pragma once

#include "engine/objects/Vec3.hpp"
#include "gameplay/physics/Clamp.hpp"
#include "gameplay/physics/Primitive.hpp"

#include <cmath>

// The overlap tests of the trigger pass: two colliders at the world translations of their
// owners. Boxes use their half sizes, circles their radius. Boxes overlap only strictly (touching
// edges do not) and ignore z; a circle's z counts as a distance from a box's plane; touching
// circles overlap, z included.

// Boxes are compared as contact resolution compares them, by the distance of their middles
// against the sum of their half sizes: a box whose overlap holds another up, however slight, is
// one that the other touches. Comparing their edges instead rounds each edge at the size of its
// place in the world, and a body resting on a box's top at a height such as 28.8 would seem to
// touch nothing.
inline bool OverlapAABBAABB(const Primitive& boxA, Vec3 pA, const Primitive& boxB, Vec3 pB) {
    return std::fabs(pA.y - pB.y) < boxA.HalfHeight + boxB.HalfHeight && std::fabs(pA.x - pB.x) < boxA.HalfWidth + boxB.HalfWidth;
}

inline bool OverlapAABBCircle(const Primitive& box, Vec3 pBox, const Primitive& circle, Vec3 pCircle) {
    const float closestX = Clamp(pCircle.x, pBox.x - box.HalfWidth, pBox.x + box.HalfWidth);
    const float closestY = Clamp(pCircle.y, pBox.y - box.HalfHeight, pBox.y + box.HalfHeight);
    const float dx = closestX - pCircle.x;
    const float dy = closestY - pCircle.y;
    return dx * dx + dy * dy + pCircle.z * pCircle.z < circle.Radius * circle.Radius;
}

inline bool OverlapCircleAABB(const Primitive& circle, Vec3 pCircle, const Primitive& box, Vec3 pBox) {
    return OverlapAABBCircle(box, pBox, circle, pCircle);
}

inline bool OverlapCircleCircle(const Primitive& circleA, Vec3 pA, const Primitive& circleB, Vec3 pB) {
    const float dx = pB.x - pA.x;
    const float dy = pB.y - pA.y;
    const float dz = pB.z - pA.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= circleA.Radius + circleB.Radius;
}
