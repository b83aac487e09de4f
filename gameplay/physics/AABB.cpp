/*
 * Keeps a box's half sizes and its corner list in step.
 */
#include "gameplay/physics/AABB.hpp"

#include "engine/objects/ComponentType.hpp"

AABB::AABB(IEntity* owner) : Primitive(ComponentType::AABB, owner, BoxShape) {}

std::unique_ptr<Primitive> AABB::Clone() const { return std::make_unique<AABB>(); }

void AABB::SetHalfSize(float halfWidth, float halfHeight) {
    HalfWidth = halfWidth;
    HalfHeight = halfHeight;
    vertexCount = 4;
    // Offsets from the centre: half sizes 2 and 1 give (-2,-1), (2,-1), (2,1), (-2,1).
    corners = {{{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}}};
}
