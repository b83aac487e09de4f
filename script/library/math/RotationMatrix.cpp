/*
 * Converts between rotation matrices, quaternions and Euler angles. The matrix is the common form:
 * the factories fill it from axes, angles or a quaternion, and the two const methods read it back.
 * The element formulas of FromEulerAngles and ToEulerAngles belong together, so a change of angle
 * order or sign in one must be matched in the other.
 */
#include "script/library/math/RotationMatrix.hpp"

#include <cmath>

#include "script/library/math/ScalarMath.hpp"

namespace Mivra {

namespace {

using RealMath::Pi;
constexpr float TwoPi = 6.2831855f;
// Below this the matrix is taken to turn about Y by a right angle, where X and Z mix: 16 times
// the single-precision epsilon.
constexpr float GimbalLimit = 1.9073486e-6f;

// Moves an angle by whole turns: 4 becomes about -2.283. Both ends of the range are kept, and a
// NaN fails both tests and comes back unchanged.
float WithinHalfTurn(float angle) {
    while (angle < -Pi) angle += TwoPi;
    while (angle > Pi) angle -= TwoPi;
    return angle;
}

}  // namespace

RotationMatrix RotationMatrix::FromColumns(Real3 x, Real3 y, Real3 z) {
    return {{{x.X, y.X, z.X}, {x.Y, y.Y, z.Y}, {x.Z, y.Z, z.Z}}};
}

RotationMatrix RotationMatrix::FromEulerAngles(float x, float y, float z) {
    float cx = std::cos(x), sx = std::sin(x);
    float cy = std::cos(y), sy = std::sin(y);
    float cz = std::cos(z), sz = std::sin(z);
    float cc = cx * cz, cs = cx * sz, sc = sx * cz, ss = sx * sz;
    return {{{cy * cz, sy * sc - cs, sy * cc + ss}, {cy * sz, sy * ss + cc, sy * cs - sc}, {-sy, cy * sx, cy * cx}}};
}

RotationMatrix RotationMatrix::FromQuaternion(Quaternion q) {
    float x = q.X, y = q.Y, z = q.Z, w = q.W;
    return {{{1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y)},
             {2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x)},
             {2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y)}}};
}

// From the largest of the trace and the diagonal elements; on ties the later branch wins.
Quaternion RotationMatrix::ToQuaternion() const {
    const auto& m = Elements;
    float trace = m[0][0] + m[1][1] + m[2][2];
    // Each branch takes its root from a component that is not near 0, which keeps the division by
    // it accurate. For the identity the trace is 3, s is 0.25 and W is 1.
    if (trace > 0.0f) {
        float s = 0.5f / std::sqrt(trace + 1.0f);
        return {(m[2][1] - m[1][2]) * s, (m[0][2] - m[2][0]) * s, (m[1][0] - m[0][1]) * s, s * (trace + 1.0f)};
    }
    if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        float u = m[0][0] - m[1][1] - m[2][2] + 1.0f;
        float s = 0.5f / std::sqrt(u);
        return {s * u, (m[1][0] + m[0][1]) * s, (m[2][0] + m[0][2]) * s, (m[2][1] - m[1][2]) * s};
    }
    if (m[1][1] > m[2][2]) {
        float u = m[1][1] - m[0][0] - m[2][2] + 1.0f;
        float s = 0.5f / std::sqrt(u);
        return {(m[1][0] + m[0][1]) * s, s * u, (m[2][1] + m[1][2]) * s, (m[0][2] - m[2][0]) * s};
    }
    // A half turn about Z has the diagonal (-1, -1, 1), so u is 4, s is 0.25 and Z is 1.
    float u = m[2][2] - (m[0][0] + m[1][1]) + 1.0f;
    float s = 0.5f / std::sqrt(u);
    return {(m[2][0] + m[0][2]) * s, (m[2][1] + m[1][2]) * s, s * u, (m[1][0] - m[0][1]) * s};
}

Real3 RotationMatrix::ToEulerAngles() const {
    const auto& m = Elements;
    // The first column holds cos(y) cos(z) and cos(y) sin(z), so this is |cos(y)|, and Y comes out
    // within a right angle of 0.
    float c = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
    Real3 angles;
    if (c > GimbalLimit) {
        angles = {RealMath::ATan2(m[2][1], m[2][2]), RealMath::ATan2(-m[2][0], c), RealMath::ATan2(m[1][0], m[0][0])};
    } else {
        // Only a combination of X and Z can be recovered here, so Z is fixed at 0 and X carries
        // the whole turn.
        angles = {RealMath::ATan2(-m[1][2], m[1][1]), RealMath::ATan2(-m[2][0], c), 0.0f};
    }
    return {WithinHalfTurn(angles.X), WithinHalfTurn(angles.Y), WithinHalfTurn(angles.Z)};
}

}  // namespace Mivra
