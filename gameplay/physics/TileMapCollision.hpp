#pragma once

#include "engine/objects/IComponent.hpp"

#include <cstdint>

class RigidBody;
class Transform;
struct LevelGrid;

// Component type 12: keeps its owner out of the level's solid tiles. Every frame it probes the
// tile grid around the owner, records which sides touch solid tiles and pushes the owner out of
// them, clearing the velocity and acceleration parts that point into the tiles. Tile 9 is a
// one-way platform that only holds a body falling onto it; tile 3 on the right is also reported
// on its own.
//
// Grid space is world space moved by the probe offsets of Update: tile column c covers x in
// [2c, 2c + 2), tile row r covers y in [2r, 2r + 2), row 0 at the bottom of the level.
class TileMapCollision : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // Side flags of a probe, or-ed together.
    enum Side : int32_t {
        LeftWall = 1,
        RightWall = 2,
        Ceiling = 4,
        Ground = 8,
    };

    // Takes the owner's transform and rigid body as they are now. Without an owner or a body
    // the component does nothing. The first reads the grid of the factory's current level.
    explicit TileMapCollision(IEntity* owner);
    TileMapCollision(IEntity* owner, LevelGrid* grid);

    bool Initialize() override { return true; }
    // Probes around the owner and pushes it out of the sides it touches; dt is not used.
    void Update(float dt) override;

    bool IsOnGround() const { return (probeFlags & Ground) != 0; }
    // The latest probe saw tile 3 on the right-hand side.
    bool IsAgainstRightMarker() const { return (rightMarker & RightMarker) != 0; }
    // The tile id at a grid-space point; 0 outside the grid or while no level is loaded.
    int32_t TileAt(float x, float y) const;
    // The side flags around a grid-space point, also kept as the latest probe's.
    int32_t Probe(float x, float y);
    // Whether a solid tile overlaps the rectangle of world space (edges that only touch a tile
    // do not count).
    bool HasSolidTileIn(float left, float bottom, float right, float top) const;

    // The head sets it for its own, smaller probe pattern.
    bool Small = false;
    // How far below its translation the owner's feet are: the tiles hold it up there, as boxes
    // hold up the bottom of its body. The probe patterns are laid out for feet one unit down;
    // an owner with its feet elsewhere is probed that much higher or lower.
    float FootDepth = 1.0f;
    // Off: Update does nothing and the flags keep their values.
    bool Enabled = true;

private:
    static constexpr int32_t RightMarker = 2;

    int32_t probeFlags = 0;
    int32_t rightMarker = 0;
    // The flags of the latest completed Update, to tell when the owner lands.
    int32_t appliedFlags = 0;
    Transform* transform;  // its local translation is the one pushed out
    RigidBody* body;
    LevelGrid* grid;
};
