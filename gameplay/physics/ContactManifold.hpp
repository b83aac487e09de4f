#pragma once

#include "engine/objects/Vec2.hpp"

#include <array>
#include <cstdint>

class RigidBody;

// How two bodies touch: the record that the physics system builds for every touching pair in a
// step, and the two solver operations that resolve it.
struct ContactManifold {
    ContactManifold(RigidBody* a, RigidBody* b) : a(a), b(b) {}

    // Fills the record by the contact generator for the shapes of the bodies' colliders.
    void Solve();
    // A share of the normal impulse that stops the bodies approaching along the normal; no
    // friction. Nothing for a ghost body or a pair that no impulse can move.
    void ApplyImpulse();
    // Pushes the bodies apart along the normal by most of the penetration beyond a small slop,
    // in proportion to their inverse masses. Nothing for a ghost body or a pair of bodies that
    // have no inverse mass.
    void PositionalCorrection();

    RigidBody* a;
    RigidBody* b;
    float penetration = 0.0f;  // world units; 0 or more for a real contact
    Vec2 normal;               // unit length, from a towards b
    std::array<Vec2, 2> points{};  // the generators set the first only
    uint32_t contactCount = 0;     // 0 when the bodies do not touch, else 1
};
