#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec2.hpp"

#include <memory>
#include <vector>

class CollisionDelegate;
class Primitive;
class Transform;

// Component type 9: a moving body stepped by the physics system. It collides through its own
// copy of the collider it was built on, placed at the body's position; later changes to the
// attached collider do not reach it. Contacts that the trigger pass reports reach the first
// registered collision delegate.
class RigidBody : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // Copies the collider's class, radius and half sizes (without a collider the body has no
    // shape and takes part in no contact) and becomes its owner's body shortcut, when it has
    // an owner.
    // The orientation starts at a random angle in [-pi, pi].
    RigidBody(IEntity* owner, const Primitive* shape);
    // Takes the body out of the physics system's bodies.
    ~RigidBody() override;

    // Caches the owner's transform, starts at its world x and y and joins the physics system's
    // bodies; true.
    bool Initialize() override;
    // Leaves the physics system's bodies.
    void Release() override;
    // Moves the owner's local translation x and y to the body's position; z stays. The physics
    // step ends by doing the same for every body.
    void Update(float dt) override;

    // Mass m, with the inertia of the collider's shape about its centre; a mass of 0 makes the
    // body static. A shape of no size has no inertia, and then no inverse inertia either.
    void Set(float m);
    // 1 / mass, infinite for a mass of 0. The step uses the stored inverse mass instead, which
    // only Set, SetDensity and SetStatic change.
    float GetInverseMass() const { return 1.0f / Mass; }
    // A mass equal to the collider's area (the density itself is not used); the inertia stays.
    void SetDensity(float density);
    // Static: never integrated, and every mass and inertia value 0 so that contacts never move it.
    void SetStatic();

    void ApplyForce(Vec2 force) { Force += force; }
    // An impulse at the offset r from the centre: changes the velocity and the angular velocity.
    void ApplyImpulse(Vec2 impulse, Vec2 r);

    // Delegates are not owned; the first registered is the one that hears contacts.
    void AddCollisionDelegate(CollisionDelegate* collisionDelegate);
    void RemoveCollisionDelegate(CollisionDelegate* collisionDelegate);
    // Tells the first registered delegate, then the owner's "Collider" script through its
    // "CollisionReaction", that the owner's collider overlaps other's. Returns whether anyone
    // heard it: only then may the call have changed anything.
    bool OnCollision(IEntity* other);

    // The body's collider copy takes the radius and half sizes of the collider (its kind stays):
    // how a body that changes its shape, such as a sliding runner, tells the solver of it.
    void TakeSizesOf(const Primitive& shape);

    // The body's own collider copy; null when it was built without a collider. Only TakeSizesOf
    // changes it after the body is built.
    const Primitive* GetCollider() const { return collider.get(); }
    // How far the collider copy reaches from the centre on each axis, whatever the sign of its
    // sizes: its half sizes for a box, its radius for a circle.
    Vec2 GetColliderReach() const { return colliderReach; }

    // What a step reads of every body comes first, beside the base's enabled flag.
    Transform* transform = nullptr;
    Vec2 Position;
    Vec2 Velocity;  // units per second
    Vec2 Force;     // gathered by ApplyForce, cleared at the end of every step
    float InverseMass = 1.0f;
    float InverseInertia = 1.0f;
    float AngularVelocity = 0.0f;  // radians per second
    float Orientation;             // radians

private:
    std::unique_ptr<Primitive> collider;
    Vec2 colliderReach;

public:
    bool Static = false;
    // Contacts of a ghost body are found but never resolved.
    bool Ghost = false;
    bool UsesGravity = true;
    bool Kinematic = false;  // kept for scripts; nothing in the engine reads it
    Vec2 Acceleration;       // kept for gameplay code; the step does not use it
    float Mass = 1.0f;
    float Rotation = 0.0f;     // kept for scripts; the step does not use it
    float Restitution = 0.2f;  // kept for scripts; the contact solver has its own
    float Inertia = 1.0f;

private:
    std::vector<CollisionDelegate*> delegates;
};
