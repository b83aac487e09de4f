/*
 * Holds the state of a body that the physics system moves. Construction clones a collider as the
 * body's shape, Initialize takes the starting position from the owner's transform and joins the
 * system, and each step then integrates the fields here. Set and SetDensity derive mass values
 * from the clone's sizes, so the sizes must be in place first. OnCollision passes overlaps on to
 * listeners.
 */
#include "gameplay/physics/RigidBody.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "platform/os/Random.hpp"
#include "scripting/ScriptComponents.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// The class of the script component through which an object reacts to its contacts.
constexpr const char* ColliderClass = "Collider";

// The inverse of a mass or an inertia; 0 for 0, so that a body without mass or inertia takes no
// share of a contact impulse rather than an infinite one.
float InverseOf(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

// A draw of 0 gives -pi and a draw of RandMax gives pi.
float RandomAngle() { return static_cast<float>(Platform::rand()) / static_cast<float>(Platform::RandMax) * (2.0f * Pi) - Pi; }

}  // namespace

RigidBody::RigidBody(IEntity* owner, const Primitive* shape) : IComponent(ComponentType::RigidBody, owner, "component", true), Orientation(RandomAngle()) {
    if (shape != nullptr) {
        collider = shape->Clone();
        collider->Body = this;
        TakeSizesOf(*shape);
    }
    if (owner != nullptr) {
        owner->rigidBody = this;
    }
}

// Mass and inertia keep the values computed from the earlier sizes until Set or SetDensity runs
// again.
void RigidBody::TakeSizesOf(const Primitive& shape) {
    if (collider == nullptr) {
        return;
    }
    collider->Radius = shape.Radius;
    collider->HalfWidth = shape.HalfWidth;
    collider->HalfHeight = shape.HalfHeight;
    const bool box = collider->Kind == BoxShape;
    // Stored so that box building need not follow the collider pointer; a half width of -2 reaches
    // 2.
    colliderReach = {std::fabs(box ? collider->HalfWidth : collider->Radius), std::fabs(box ? collider->HalfHeight : collider->Radius)};
}

RigidBody::~RigidBody() { RigidBody::Release(); }

void RigidBody::Release() {
    if (PhysicsManager::Instance != nullptr) {
        PhysicsManager::Instance->RemoveBody(this);
    }
}

bool RigidBody::Initialize() {
    transform = GetOwner()->GetTransform();
    const Vec3& world = transform->WorldTranslation;
    Position = {world.x, world.y};
    // A body initialised again (its object's Initialize retried) stays listed once.
    if (PhysicsManager::Instance != nullptr && std::ranges::find(PhysicsManager::Instance->GetBodies(), this) == PhysicsManager::Instance->GetBodies().end()) {
        PhysicsManager::Instance->AddBody(this);
    }
    return true;
}

void RigidBody::Update(float) { transform->SetTranslationXY(Position.x, Position.y); }

void RigidBody::Set(float m) {
    if (m == 0.0f) {
        // Returning here keeps the division below from producing an infinite inverse mass.
        SetStatic();
        return;
    }
    Mass = m;
    InverseMass = 1.0f / m;
    // Without a shape the mass still changes, but the inertia values stay as they were.
    if (collider == nullptr) {
        return;
    }
    switch (collider->Kind) {
    case BoxShape:
        Inertia = m * (collider->HalfWidth * collider->HalfWidth + collider->HalfHeight * collider->HalfHeight);
        break;
    case CircleShape:
        Inertia = m * (collider->Radius * collider->Radius);
        break;
    }
    InverseInertia = InverseOf(Inertia);
}

void RigidBody::SetDensity(float) {
    if (collider == nullptr) {
        return;
    }
    switch (collider->Kind) {
    case BoxShape:
        // Half sizes of 1 and 0.5 give 2 x 1, so mass 2 and inverse mass 0.5.
        Mass = (2.0f * collider->HalfWidth) * (2.0f * collider->HalfHeight);
        break;
    case CircleShape:
        Mass = Pi * (collider->Radius * collider->Radius);
        break;
    }
    // A shape of no size ends with inverse mass 0: forces and impulses no longer change its
    // velocity, though gravity still does unless the body is static.
    InverseMass = InverseOf(Mass);
}

void RigidBody::SetStatic() {
    Static = true;
    Mass = 0.0f;
    InverseMass = 0.0f;
    Inertia = 0.0f;
    InverseInertia = 0.0f;
}

void RigidBody::ApplyImpulse(Vec2 impulse, Vec2 r) {
    Velocity += impulse * InverseMass;
    // The 2D cross product of r and impulse: r (2, 0), impulse (0, 3) and inverse inertia 0.5 add
    // 3 radians per second.
    AngularVelocity += InverseInertia * (r.x * impulse.y - r.y * impulse.x);
}

void RigidBody::AddCollisionDelegate(CollisionDelegate* collisionDelegate) { delegates.push_back(collisionDelegate); }

// Drops every entry of this delegate, even if it was added twice; the next one left, if any,
// becomes the one that hears contacts.
void RigidBody::RemoveCollisionDelegate(CollisionDelegate* collisionDelegate) { std::erase(delegates, collisionDelegate); }

bool RigidBody::OnCollision(IEntity* other) {
    bool heard = false;
    if (!delegates.empty()) {
        delegates.front()->OnCollision(other);
        heard = true;
    }
    // An object's script reacts to its contacts through its "Collider" component.
    IEntity* owner = GetOwner();
    // This local hides the member of the same name: it is the owner's script component, not the
    // body's shape.
    const Mivra::Handle collider = owner != nullptr ? owner->GetMivraComponent(ColliderClass) : Mivra::Handle();
    if (!collider.IsNull()) {
        ScriptComponents::CallWithEntity(collider, "CollisionReaction", other);
        heard = true;
    }
    // After true the trigger pass checks whether its boxes still hold; a false despite a listener
    // having run could leave it working from outdated pairs.
    return heard;
}
