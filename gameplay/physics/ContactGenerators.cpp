#include "gameplay/physics/ContactGenerators.hpp"

#include "gameplay/physics/Clamp.hpp"
#include "gameplay/physics/ContactManifold.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "gameplay/physics/RigidBody.hpp"

#include <cmath>
#include <utility>

namespace {

float Dot(Vec2 left, Vec2 right) { return left.x * right.x + left.y * right.y; }

float Length(Vec2 v) { return std::sqrt(Dot(v, v)); }

// How far a box may reach below the top of a box it stands on and still be lifted onto it: a
// runner meets a box level with the ground it runs on at its feet, where the tiles hold it, and
// steps onto one a little higher, such as a lift stopped short of the ground, rather than
// bumping into its side.
constexpr float StepHeight = 1.0f;

// The upper body can be moved, its box's bottom lies at most a step below the lower box's top
// and its middle above that top: it steps onto the lower box rather than bumping into its side.
// A box that nothing moves, such as a block hanging low, is not lifted onto what runs under it.
bool StepsOnto(const RigidBody& upper, float overlapY, float distanceY, float lowerHalfHeight) {
    return upper.InverseMass > 0.0f && overlapY <= StepHeight && distanceY > lowerHalfHeight;
}

}  // namespace

void CircleCircleManifold(RigidBody* a, RigidBody* b, ContactManifold& m) {
    m.a = a;
    m.b = b;
    const float radiusA = a->GetCollider()->Radius;
    const float radius = radiusA + b->GetCollider()->Radius;
    const Vec2 n = b->Position - a->Position;
    if (Dot(n, n) > radius * radius) {
        m.contactCount = 0;
        return;
    }
    m.contactCount = 1;
    const float distance = Length(n);
    if (distance == 0.0f) {
        // Coincident centres: any direction will do.
        m.penetration = radiusA;
        m.normal = {1.0f, 0.0f};
        m.points[0] = a->Position;
        return;
    }
    m.penetration = radius - distance;
    m.normal = n * (1.0f / distance);
    m.points[0] = a->Position + m.normal * radiusA;
}

void AABBAABBManifold(RigidBody* a, RigidBody* b, ContactManifold& m) {
    m.a = a;
    m.b = b;
    const Primitive& boxA = *a->GetCollider();
    const Primitive& boxB = *b->GetCollider();
    const Vec2 n = a->Position - b->Position;
    const float overlapX = boxA.HalfWidth + boxB.HalfWidth - std::fabs(n.x);
    if (!(overlapX > 0.0f)) {
        m.contactCount = 0;
        return;
    }
    const float overlapY = boxA.HalfHeight + boxB.HalfHeight - std::fabs(n.y);
    if (!(overlapY > 0.0f)) {
        m.contactCount = 0;
        return;
    }
    m.contactCount = 1;
    // Separate along the axis of least overlap, ties going to y; a body that steps onto the
    // other goes up onto it, however little the boxes overlap across.
    const bool aIsUpper = n.y > 0.0f;
    const bool steps = StepsOnto(aIsUpper ? *a : *b, overlapY, std::fabs(n.y), aIsUpper ? boxB.HalfHeight : boxA.HalfHeight);
    if (overlapY > overlapX && !steps) {
        m.normal = n.x < 0.0f ? Vec2{1.0f, 0.0f} : Vec2{-1.0f, 0.0f};
        m.penetration = overlapX;
        m.points[0] = a->Position + m.normal * boxA.HalfWidth;
    } else {
        m.normal = n.y < 0.0f ? Vec2{0.0f, 1.0f} : Vec2{0.0f, -1.0f};
        m.penetration = overlapY;
        m.points[0] = a->Position + m.normal * boxA.HalfHeight;
    }
}

void CircleAABBManifold(RigidBody* a, RigidBody* b, ContactManifold& m) {
    if (a->GetCollider()->Kind == CircleShape) {
        std::swap(a, b);
    }
    m.a = a;
    m.b = b;
    const Primitive& box = *a->GetCollider();
    const float radius = b->GetCollider()->Radius;
    const Vec2 n = b->Position - a->Position;
    Vec2 closest{Clamp(n.x, -box.HalfWidth, box.HalfWidth), Clamp(n.y, -box.HalfHeight, box.HalfHeight)};
    const bool inside = closest == n;
    // The outward normal of the box edge nearest to a centre inside the box.
    Vec2 edgeNormal;
    if (inside) {
        if (std::fabs(n.x) > std::fabs(n.y)) {
            const float side = closest.x > 0.0f ? 1.0f : -1.0f;
            closest.x = side * box.HalfWidth;
            edgeNormal = {side, 0.0f};
        } else {
            const float side = closest.y > 0.0f ? 1.0f : -1.0f;
            closest.y = side * box.HalfHeight;
            edgeNormal = {0.0f, side};
        }
    }
    const Vec2 v = n - closest;
    if (Dot(v, v) > radius * radius && !inside) {
        m.contactCount = 0;
        return;
    }
    m.contactCount = 1;
    const float distance = Length(v);
    // Outside, the circle touches the box at the closest point and is pushed away from it.
    // Inside, it leaves through the nearest edge and must move past it by its whole radius.
    m.normal = inside ? edgeNormal : v * (1.0f / distance);
    m.penetration = inside ? radius + distance : radius - distance;
    m.points[0] = a->Position + closest;
}
