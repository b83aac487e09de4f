#pragma once

#include "script/library/values/VectorTypes.hpp"

namespace Mivra {

// A 3 x 3 rotation, row-major (Elements[row][column]), acting on column vectors: its columns
// are the images of the local X, Y and Z axes. Euler angles here are always of the one order
// the library uses: X, then Y, then Z about the static axes, the matrix Rz(z) Ry(y) Rx(x).
struct RotationMatrix {
    float Elements[3][3];

    static RotationMatrix FromColumns(Real3 x, Real3 y, Real3 z);
    static RotationMatrix FromEulerAngles(float x, float y, float z);
    // The matrix of q as it is stored, not normalised.
    static RotationMatrix FromQuaternion(Quaternion q);

    Quaternion ToQuaternion() const;
    // Each angle in [-pi, pi].
    Real3 ToEulerAngles() const;
};

}  // namespace Mivra
