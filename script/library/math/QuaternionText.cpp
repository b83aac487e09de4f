#include "script/library/math/QuaternionText.hpp"

#include <cmath>
#include <cstring>

#include "script/library/math/Quaternions.hpp"
#include "script/library/math/RotationMatrix.hpp"
#include "script/library/math/ScalarMath.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibraryTypes.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// Quaternions whose squared length is this close to 0, relative to 1 + itself, count as zero.
constexpr float ZeroLengthSq = 1e-8f;
// The sine of half the angle below which the vector part itself stands for the axis.
constexpr float SmallestAxisSine = 0.0005f;

String QuaternionText(BoundType*, const void* value) {
    Quaternion q;
    std::memcpy(&q, value, sizeof(q));
    Real3 euler = RotationMatrix::FromQuaternion(q).ToEulerAngles();

    float lengthSq = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
    Quaternion unit = IdentityQuaternion;
    if (std::fabs(lengthSq) > (std::fabs(lengthSq) + 1.0f) * ZeroLengthSq) {
        float length = std::sqrt(lengthSq);
        unit = {q.X / length, q.Y / length, q.Z / length, q.W / length};
    }
    float angle = 2.0f * RealMath::ACosNearOne(unit.W);
    float sine = std::sqrt(1.0f - unit.W * unit.W);
    Real3 axis{unit.X, unit.Y, unit.Z};
    if (!(std::fabs(sine) < SmallestAxisSine)) axis = {axis.X / sine, axis.Y / sine, axis.Z / sine};

    auto d = [](float component) { return static_cast<double>(component); };
    return String::Format("(%g, %g, %g, %g), Euler: (%g, %g, %g), Axis: (%g, %g, %g), Angle: %g", d(q.X), d(q.Y),
                          d(q.Z), d(q.W), d(euler.X), d(euler.Y), d(euler.Z), d(axis.X), d(axis.Y), d(axis.Z),
                          d(angle));
}

}  // namespace

void AttachQuaternionTextHook() { TypeId<Quaternion>()->ToStringHook = QuaternionText; }

}  // namespace Mivra
