#include "gameplay/physics/ContactManifold.hpp"

#include "gameplay/physics/ContactGenerators.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "gameplay/physics/RigidBody.hpp"

#include <algorithm>
#include <array>

namespace {

// 1 + the restitution of every contact (0.2003), whatever the bodies' own.
constexpr float ImpulseFactor = 1.2003f;
// Each of the step's iterations applies this share of the full impulse.
constexpr float ImpulseScale = 0.5f;
constexpr float CorrectionShare = 0.8f;
// Penetration that is left alone, so that resting bodies do not jitter.
constexpr float PenetrationSlop = 0.05f;

using Generator = void (*)(RigidBody* a, RigidBody* b, ContactManifold& m);

// Indexed by kind(a) x 2 + kind(b), circle 0 and box 1.
constexpr std::array<Generator, 4> Generators{&CircleCircleManifold, &CircleAABBManifold, &CircleAABBManifold, &AABBAABBManifold};

float Dot(Vec2 left, Vec2 right) { return left.x * right.x + left.y * right.y; }

float Cross(Vec2 left, Vec2 right) { return left.x * right.y - left.y * right.x; }

// The velocity of the point at offset r from the centre of a body turning at angularVelocity.
Vec2 PointVelocity(const RigidBody& body, Vec2 r) { return body.Velocity + Vec2{-body.AngularVelocity * r.y, body.AngularVelocity * r.x}; }

}  // namespace

void ContactManifold::Solve() { Generators[a->GetCollider()->Kind * 2 + b->GetCollider()->Kind](a, b, *this); }

void ContactManifold::ApplyImpulse() {
    if (a->Ghost || b->Ghost) {
        return;
    }
    for (uint32_t i = 0; i < contactCount; ++i) {
        const Vec2 ra = points[i] - a->Position;
        const Vec2 rb = points[i] - b->Position;
        const Vec2 relativeVelocity = PointVelocity(*b, rb) - PointVelocity(*a, ra);
        const float normalVelocity = Dot(relativeVelocity, normal);
        if (normalVelocity > 0.0f) {
            return;  // already separating
        }
        const float raCrossN = Cross(ra, normal);
        const float rbCrossN = Cross(rb, normal);
        const float k = a->InverseMass + b->InverseMass + raCrossN * raCrossN * a->InverseInertia + rbCrossN * rbCrossN * b->InverseInertia;
        if (!(k > 0.0f)) {
            return;  // neither body can be moved
        }
        const float j = -ImpulseFactor * normalVelocity / k / static_cast<float>(contactCount) * ImpulseScale;
        a->ApplyImpulse(-j * normal, ra);
        b->ApplyImpulse(j * normal, rb);
    }
}

void ContactManifold::PositionalCorrection() {
    if (a->Ghost || b->Ghost) {
        return;
    }
    const float inverseMasses = a->InverseMass + b->InverseMass;
    if (!(inverseMasses > 0.0f)) {
        return;  // neither body can be moved
    }
    const float c = std::max(penetration - PenetrationSlop, 0.0f) / inverseMasses * CorrectionShare;
    a->Position -= normal * c * a->InverseMass;
    b->Position += normal * c * b->InverseMass;
}
