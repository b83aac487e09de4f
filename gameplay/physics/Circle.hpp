#pragma once

#include "gameplay/physics/Primitive.hpp"

// Component type 11: a circle given by its radius.
class Circle : public Primitive {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // owner is null for a body's copy.
    explicit Circle(IEntity* owner = nullptr);

    std::unique_ptr<Primitive> Clone() const override;
};
