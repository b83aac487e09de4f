#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"

// Component type 16: moves its owner steadily along a direction, after a delay and for a
// duration (the credits screen rolls this way).
class ScrollComponent : public IComponent {
public:
    // A duration of 0 moves for ever.
    ScrollComponent(IEntity* owner, float speed, float directionX, float directionY, float directionZ, float duration);

    bool Initialize() override { return true; }
    // Waits out the delay, then counts the duration down and moves the owner's translation by
    // direction x speed x dt while moving.
    void Update(float dt) override;

    // The duration only starts to count once the delay is over.
    void SetDelay(float seconds) { delay = seconds; }

private:
    float delay = 0.0f;
    float duration;
    bool moving = true;
    float speed;
    Vec3 direction;
};
