#pragma once

#include "engine/objects/IComponent.hpp"

#include <memory>

class RigidBody;
class Transform;

// The shape kinds of colliders; they index the contact-generator table.
enum ShapeKind : int32_t {
    CircleShape = 0,
    BoxShape = 1,
};

// The base of the two collider kinds, the axis-aligned box (AABB) and the circle. A collider
// attached to a game object takes part in the physics system's trigger pass at its owner's world
// translation; a rigid body keeps a detached copy of the collider it was built on for contact
// resolution. Shapes never turn: orientation does not reach them.
class Primitive : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // Takes the collider out of the physics system's colliders.
    ~Primitive() override;

    // Becomes its owner's collider shortcut, caches the owner's transform and joins the physics
    // system's colliders; true.
    bool Initialize() override;
    // Leaves the physics system's colliders.
    void Release() override;

    // A new detached collider of the same class with the initial values (sizes not copied).
    virtual std::unique_ptr<Primitive> Clone() const = 0;

    Transform* transform = nullptr;
    float Radius = 0.0f;
    float HalfWidth = 0.0f;
    float HalfHeight = 0.0f;
    const ShapeKind Kind;
    // The body whose own copy this is; null for colliders attached to objects.
    RigidBody* Body = nullptr;
    // The trigger pass tests a pair only when at least one of its colliders is active.
    bool Active = true;

protected:
    // owner is null for a body's copy.
    Primitive(int typeId, IEntity* owner, ShapeKind kind) : IComponent(typeId, owner, "component", true), Kind(kind) {}
};
