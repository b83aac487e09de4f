#pragma once

#include "engine/objects/Vec3.hpp"
#include "gameplay/physics/Clamp.hpp"
#include "gameplay/physics/Primitive.hpp"

#include <cmath>

// The overlap tests of the trigger pass: two colliders at the world translations of their
// owners. Boxes use their half sizes, circles their radius. Boxes overlap only strictly (touching
// edges do not) and ignore z; a circle's z counts as a distance from a box's plane; touching
// circles overlap, z included.

inline bool OverlapAABBAABB(const Primitive& boxA, Vec3 pA, const Primitive& boxB, Vec3 pB) {
    return pB.y - boxB.HalfHeight < pA.y + boxA.HalfHeight && pA.y - boxA.HalfHeight < pB.y + boxB.HalfHeight &&
           pB.x - boxB.HalfWidth < pA.x + boxA.HalfWidth && pA.x - boxA.HalfWidth < pB.x + boxB.HalfWidth;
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
