/*
 * Gives a pair of floats component-wise arithmetic, with operands passed by value, so that adding
 * or subtracting a vector to or from itself works on a copy.
 */
#pragma once

// Two floats: a point or a size in the plane of the screen.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2& operator+=(Vec2 other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    Vec2& operator-=(Vec2 other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
};

inline Vec2 operator+(Vec2 left, Vec2 right) { return {left.x + right.x, left.y + right.y}; }
inline Vec2 operator-(Vec2 left, Vec2 right) { return {left.x - right.x, left.y - right.y}; }
inline Vec2 operator-(Vec2 v) { return {-v.x, -v.y}; }
inline Vec2 operator*(Vec2 v, float factor) { return {v.x * factor, v.y * factor}; }
inline Vec2 operator*(float factor, Vec2 v) { return {factor * v.x, factor * v.y}; }
// Compares exactly, with no tolerance: results that differ by rounding are unequal, and a NaN
// component makes a vector unequal even to itself.
inline bool operator==(Vec2 left, Vec2 right) { return left.x == right.x && left.y == right.y; }
