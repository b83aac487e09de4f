#pragma once

namespace Mivra {

// Gives Quaternion its text: the components as stored, then the Euler angles, the axis and the
// angle of the rotation, "(x, y, z, w), Euler: (x, y, z), Axis: (x, y, z), Angle: a", each
// number as "%g". The zero quaternion reads as the identity's rotation.
void AttachQuaternionTextHook();

}  // namespace Mivra
