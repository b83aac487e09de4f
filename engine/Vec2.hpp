#pragma once

// Two floats: a point or a size in the plane of the screen.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};
