#pragma once

#include "engine/objects/IComponent.hpp"

// Component type 21, on every runner: once its object has moved away from where the wall
// stood at the start, it enters the object into the wall's grab table, so that the wall throws
// claws at it. The entry goes with the object.
class WallTarget : public IComponent {
public:
    explicit WallTarget(IEntity* owner);
    // Empties the object's grab-table entry.
    ~WallTarget() override;

    bool Initialize() override { return true; }
    // Takes the first free grab-table entry once; with the table full it tries again next update.
    void Update(float dt) override;

    bool IsClaimed() const { return claimed; }

private:
    bool claimed = false;
};
