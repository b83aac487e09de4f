#pragma once

namespace Mivra {

class Core;
class LibraryBuilder;

// The geometry block of Math, in its order: the vector and quaternion functions with named
// parameters (rotations, angles, interpolations, projections, the quaternion builders), the
// products, lengths and normalisations, the constants Pi and E, and the quaternion products,
// inverse and identity.
void BindGeometry(LibraryBuilder& builder, Core& core);

}  // namespace Mivra
