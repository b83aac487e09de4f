#pragma once

#include "engine/objects/Vec3.hpp"

// One slot of an emitter's pool. A particle moves with a constant acceleration along the
// direction it was sent in and turns at a constant spin; its colour and scale follow its age
// over its own lifetime.
struct Particle {
    bool alive = false;
    Vec3 position;
    Vec3 velocity;
    Vec3 acceleration;
    float lifetime = 1.0f;  // its own, drawn within the emitter's lifetime variance
    float age = 0.0f;
    float rotation = 0.0f;  // radians about z
    float spin = 0.0f;      // radians per second
};
