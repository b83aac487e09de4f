// The script view of the physics classes: TileMapCollision, Primitive, Circle, AABB and
// RigidBody (CollisionDelegate and PhysicsManager have no members).

#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/Circle.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::BindField;

Mivra::BoundType* TileMapCollision::GetDerivedType() const { return Mivra::TypeId<TileMapCollision>(); }
Mivra::BoundType* Primitive::GetDerivedType() const { return Mivra::TypeId<Primitive>(); }
Mivra::BoundType* Circle::GetDerivedType() const { return Mivra::TypeId<Circle>(); }
Mivra::BoundType* AABB::GetDerivedType() const { return Mivra::TypeId<AABB>(); }
Mivra::BoundType* RigidBody::GetDerivedType() const { return Mivra::TypeId<RigidBody>(); }

void BindPrimitive(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    BindField<&Primitive::Active>(builder, type, "Active");
    BindField<&Primitive::Radius>(builder, type, "Radius");
}
