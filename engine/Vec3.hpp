#pragma once

// Three floats: a position, a rotation in degrees or a scale of the engine.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
