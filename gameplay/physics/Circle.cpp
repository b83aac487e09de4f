/*
 * Constructs circle colliders tagged with the shape kind that selects their contact generator.
 */
#include "gameplay/physics/Circle.hpp"

#include "engine/objects/ComponentType.hpp"

Circle::Circle(IEntity* owner) : Primitive(ComponentType::Circle, owner, CircleShape) {}

std::unique_ptr<Primitive> Circle::Clone() const { return std::make_unique<Circle>(); }
