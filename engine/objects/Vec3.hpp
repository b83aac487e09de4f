#pragma once

#include <cmath>

// Three floats: a position, a rotation in degrees or a scale of the engine.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The distance between two points in the plane of the screen: z is left out.
inline float PlanarDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
