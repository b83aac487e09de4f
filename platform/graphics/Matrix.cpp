/*
 * Builds the view, projection and world matrices and applies them to points. All of it follows the
 * row-vector layout: the first three rows say where the x, y and z axes go and the last row holds
 * the translation. Swapping rows and columns in one builder would break its use with
 * MatrixMultiply and TransformCoordinate.
 */
#include "platform/graphics/Matrix.hpp"

#include <cmath>

namespace Platform {
namespace {

Vector3 Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 Cross(const Vector3& a, const Vector3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector stays zero.
Vector3 Normalise(const Vector3& v) {
    const float length = std::sqrt(Dot(v, v));
    if (length == 0.0f) {
        return v;
    }
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

Matrix MatrixIdentity() { return MatrixScaling(1.0f, 1.0f, 1.0f); }

// The axes of the view form the columns, so multiplying a point by the matrix takes its dot
// product with each axis; the last row then shifts eye to the origin. up need not be perpendicular
// to the view direction, but must not be parallel to it: the cross product would be zero and the x
// and y axes with it.
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 zAxis = Normalise(Subtract(at, eye));
    const Vector3 xAxis = Normalise(Cross(up, zAxis));
    // No Normalise is needed, as the cross product of two perpendicular unit vectors has length 1.
    const Vector3 yAxis = Cross(zAxis, xAxis);
    return {{
        {xAxis.x, yAxis.x, zAxis.x, 0.0f},
        {xAxis.y, yAxis.y, zAxis.y, 0.0f},
        {xAxis.z, yAxis.z, zAxis.z, 0.0f},
        {-Dot(xAxis, eye), -Dot(yAxis, eye), -Dot(zAxis, eye), 1.0f},
    }};
}

// Depth becomes (z - nearZ) / (farZ - nearZ). With nearZ 1 and farZ 101, z = 1 gives 0.01 - 0.01 =
// 0 and z = 101 gives 1.01 - 0.01 = 1. width, height and the depth range must not be zero.
Matrix MatrixOrthoLH(float width, float height, float nearZ, float farZ) {
    return {{
        {2.0f / width, 0.0f, 0.0f, 0.0f},
        {0.0f, 2.0f / height, 0.0f, 0.0f},
        {0.0f, 0.0f, 1.0f / (farZ - nearZ), 0.0f},
        {0.0f, 0.0f, nearZ / (nearZ - farZ), 1.0f},
    }};
}

Matrix MatrixScaling(float x, float y, float z) {
    return {{
        {x, 0.0f, 0.0f, 0.0f},
        {0.0f, y, 0.0f, 0.0f},
        {0.0f, 0.0f, z, 0.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
    }};
}

// A positive angle turns y towards z: a quarter turn takes (0, 1, 0) to (0, 0, 1).
Matrix MatrixRotationX(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {{
        {1.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, c, s, 0.0f},
        {0.0f, -s, c, 0.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
    }};
}

// A positive angle turns z towards x, which is why the minus sign sits in the first row here.
Matrix MatrixRotationY(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {{
        {c, 0.0f, -s, 0.0f},
        {0.0f, 1.0f, 0.0f, 0.0f},
        {s, 0.0f, c, 0.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
    }};
}

// A positive angle turns x towards y: a quarter turn takes (1, 0, 0) to (0, 1, 0).
Matrix MatrixRotationZ(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {{
        {c, s, 0.0f, 0.0f},
        {-s, c, 0.0f, 0.0f},
        {0.0f, 0.0f, 1.0f, 0.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
    }};
}

Matrix MatrixTranslation(float x, float y, float z) {
    Matrix result = MatrixIdentity();
    result.m[3][0] = x;
    result.m[3][1] = y;
    result.m[3][2] = z;
    return result;
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row][k] * b.m[k][column];
            }
            result.m[row][column] = sum;
        }
    }
    return result;
}

// The matrices built above have 0, 0, 0, 1 as last column, so w is 1 for them and the division
// changes nothing; it matters for a perspective matrix.
Vector3 TransformCoordinate(const Vector3& point, const Matrix& matrix) {
    const auto& m = matrix.m;
    const float x = point.x * m[0][0] + point.y * m[1][0] + point.z * m[2][0] + m[3][0];
    const float y = point.x * m[0][1] + point.y * m[1][1] + point.z * m[2][1] + m[3][1];
    const float z = point.x * m[0][2] + point.y * m[1][2] + point.z * m[2][2] + m[3][2];
    const float w = point.x * m[0][3] + point.y * m[1][3] + point.z * m[2][3] + m[3][3];
    return {x / w, y / w, z / w};
}

}  // namespace Platform
