#pragma once

#include "engine/objects/Vec2.hpp"
#include "gameplay/physics/Primitive.hpp"

#include <array>

// Component type 10: an axis-aligned box given by its half width and half height.
class AABB : public Primitive {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // owner is null for a body's copy.
    explicit AABB(IEntity* owner = nullptr);

    std::unique_ptr<Primitive> Clone() const override;

    // Sets the half sizes and the four corners around the centre, counter-clockwise from the
    // lower left.
    void SetHalfSize(float halfWidth, float halfHeight);

    int32_t vertexCount = 0;
    std::array<Vec2, 4> corners{};
};
