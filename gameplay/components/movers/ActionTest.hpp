#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"

// Component type 17: plays a fixed demonstration of tweens on its object: a move up and left,
// then a move down together with a stretch, then a move up and right, at twice the usual rate.
class ActionTest : public IComponent {
public:
    explicit ActionTest(IEntity* owner);

    // Queues the three steps on the object's sequence, from the object's translation and scale
    // now; true.
    bool Initialize() override;
    // Runs the object's sequence once more and moves the object to the tweened values.
    void Update(float dt) override;

    // The values the tweens drive.
    Vec3 position;
    Vec3 scale;
};
