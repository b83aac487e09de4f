#pragma once

class RigidBody;
struct ContactManifold;

// The contact generators: each describes how the colliders of two bodies, at the bodies'
// positions, touch, and stores the two bodies in the record. A record whose contact count stays
// 0 means they do not touch.

void CircleCircleManifold(RigidBody* a, RigidBody* b, ContactManifold& m);
void AABBAABBManifold(RigidBody* a, RigidBody* b, ContactManifold& m);
// For either order of a circle and a box: the record's a is always the box's body.
void CircleAABBManifold(RigidBody* a, RigidBody* b, ContactManifold& m);
