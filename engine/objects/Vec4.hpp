/*
 * A plain aggregate whose components are zero unless given.
 */
#pragma once

// Four floats.
struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};
