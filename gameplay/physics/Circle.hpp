#pragma once

#include "gameplay/physics/Primitive.hpp"

// Component type 11: a circle given by its radius.
class Circle : public Primitive {
public:
    // owner is null for a body's copy.
    explicit Circle(IEntity* owner = nullptr);

    std::unique_ptr<Primitive> Clone() const override;
};
