#pragma once

namespace Platform {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A 4 x 4 matrix for row vectors: a point p becomes p x M, so the translation is the last row
// and the product A x B applies A first. In memory it is the column-major matrix of OpenGL.
struct Matrix {
    float m[4][4];
};

Matrix MatrixIdentity();
// A left-handed view from eye towards at, up giving the vertical.
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
// A left-handed orthographic projection of a width x height view, mapping depth nearZ-farZ to 0-1.
Matrix MatrixOrthoLH(float width, float height, float nearZ, float farZ);
Matrix MatrixScaling(float x, float y, float z);
// Rotations by an angle in radians, clockwise when looking along the axis towards the origin.
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
// The point p x M, p taken with w = 1 and the result divided by its w.
Vector3 TransformCoordinate(const Vector3& point, const Matrix& matrix);

}  // namespace Platform
