#include "gameplay/physics/TileMapCollision.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelGrid.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/physics/RigidBody.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int32_t EmptyTile = 0;
constexpr int32_t RightMarkerTile = 3;
constexpr int32_t OneWayTile = 9;

// Where the probe point sits relative to the owner's translation, for each pattern.
constexpr Vec2 RegularProbeOffset{1.0f, 2.0f};
constexpr Vec2 SmallProbeOffset{1.0f, 1.0f};
// Both patterns find the ground one unit below the owner's translation, and set it down there.
constexpr float PatternFootDepth = 1.0f;

// Tiles are 2 units wide, each centred on its place in world space: grid space is world space
// moved by half a tile on both axes.
constexpr float TileSize = 2.0f;
constexpr float GridShift = 1.0f;

// The small pattern pulls its samples this far in from the corners of its 1 x 1 square.
constexpr float SmallInset = 0.14f;

// The sample points of one side of one pattern, as offsets from the probe point.
struct SideSamples {
    int32_t count;
    std::array<Vec2, 3> offsets;
};

struct ProbePattern {
    SideSamples left;
    SideSamples right;
    SideSamples ceiling;
    SideSamples ground;  // its first sample is the left one
    // Whether a one-way tile holds a body probed at the integer part k of its y: k % 2 == this.
    int32_t oneWayParity;
};

constexpr ProbePattern RegularPattern{
    {3, {{{-1.0f, 1.5f}, {-1.0f, -1.5f}, {-1.0f, 0.0f}}}},
    {3, {{{1.0f, 1.5f}, {1.0f, -1.5f}, {1.0f, 0.0f}}}},
    {2, {{{-0.5f, 2.0f}, {0.5f, 2.0f}}}},
    {2, {{{-0.5f, -2.0f}, {0.5f, -2.0f}}}},
    1,
};

constexpr ProbePattern SmallPattern{
    {2, {{{-0.5f, 0.5f - SmallInset}, {-0.5f, -0.5f + SmallInset}}}},
    {2, {{{0.5f, 0.5f - SmallInset}, {0.5f, -0.5f + SmallInset}}}},
    {2, {{{-0.5f + SmallInset, 0.5f}, {0.5f - SmallInset, 0.5f}}}},
    {2, {{{-0.5f + SmallInset, -1.0f}, {0.5f - SmallInset, -1.0f}}}},
    0,
};

bool IsSolid(int32_t tile) { return tile != EmptyTile && tile != OneWayTile; }

RigidBody* BodyOf(const IEntity& owner) { return static_cast<RigidBody*>(owner.GetComponent(ComponentType::RigidBody)); }

LevelGrid* CurrentLevelGrid() { return FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->GetLevelGrid() : nullptr; }

}  // namespace

TileMapCollision::TileMapCollision(IEntity* owner) : TileMapCollision(owner, CurrentLevelGrid()) {}

TileMapCollision::TileMapCollision(IEntity* owner, LevelGrid* grid)
    : IComponent(ComponentType::TileMapCollision, owner, "component", true), transform(owner != nullptr ? owner->GetTransform() : nullptr), body(owner != nullptr ? BodyOf(*owner) : nullptr), grid(grid) {}

int32_t TileMapCollision::TileAt(float x, float y) const {
    const int32_t cell = grid != nullptr ? grid->CellAt(x, y) : -1;
    return cell >= 0 ? grid->liveCells[cell] : EmptyTile;
}

bool TileMapCollision::HasSolidTileIn(float left, float bottom, float right, float top) const {
    // Comparisons with a NaN fail: such a rectangle holds nothing.
    if (grid == nullptr || !(left < right) || !(bottom < top)) {
        return false;
    }
    // The columns and rows that the rectangle reaches into, within the grid: an edge on a tile's
    // edge reaches only the tile on its inner side.
    const auto firstCell = [](float edge, int32_t cells) {
        return static_cast<int32_t>(std::clamp(std::floor((edge + GridShift) / TileSize), 0.0f, static_cast<float>(cells)));
    };
    const auto lastCell = [](float edge, int32_t cells) {
        return static_cast<int32_t>(std::clamp(std::ceil((edge + GridShift) / TileSize) - 1.0f, -1.0f, static_cast<float>(cells - 1)));
    };
    const int32_t lastColumn = lastCell(right, grid->width);
    const int32_t lastRow = lastCell(top, grid->height);
    for (int32_t row = firstCell(bottom, grid->height); row <= lastRow; ++row) {
        for (int32_t column = firstCell(left, grid->width); column <= lastColumn; ++column) {
            // The middle of the cell, in grid space.
            if (IsSolid(TileAt((static_cast<float>(column) + 0.5f) * TileSize, (static_cast<float>(row) + 0.5f) * TileSize))) {
                return true;
            }
        }
    }
    return false;
}

int32_t TileMapCollision::Probe(float x, float y) {
    const ProbePattern& pattern = Small ? SmallPattern : RegularPattern;
    probeFlags = 0;
    rightMarker = 0;
    const auto touches = [&](const SideSamples& side) {
        for (int32_t i = 0; i < side.count; ++i) {
            if (IsSolid(TileAt(x + side.offsets[i].x, y + side.offsets[i].y))) {
                return true;
            }
        }
        return false;
    };
    if (touches(pattern.left)) {
        probeFlags |= LeftWall;
    }
    if (touches(pattern.right)) {
        probeFlags |= RightWall;
    }
    if (touches(pattern.ceiling)) {
        probeFlags |= Ceiling;
    }
    // The first two right-hand samples look for the marker tile.
    for (int32_t i = 0; i < 2; ++i) {
        if (TileAt(x + pattern.right.offsets[i].x, y + pattern.right.offsets[i].y) == RightMarkerTile) {
            rightMarker = RightMarker;
        }
    }

    const int32_t groundLeft = TileAt(x + pattern.ground.offsets[0].x, y + pattern.ground.offsets[0].y);
    const int32_t groundRight = TileAt(x + pattern.ground.offsets[1].x, y + pattern.ground.offsets[1].y);
    if (IsSolid(groundLeft) || IsSolid(groundRight)) {
        probeFlags |= Ground;
    } else if (groundLeft != EmptyTile || groundRight != EmptyTile) {
        // A one-way platform holds a falling body at the right height only; fmod keeps the sign
        // of the dividend, so a negative height never matches an odd parity.
        const bool falling = body != nullptr && body->Velocity.y < 0.0f;
        if (falling && std::fmod(std::trunc(y), 2.0f) == static_cast<float>(pattern.oneWayParity)) {
            probeFlags |= Ground;
        }
    }
    return probeFlags;
}

void TileMapCollision::Update(float) {
    if (!Enabled || body == nullptr) {
        return;
    }
    Vec3& t = transform->Translation;
    const Vec2 offset = Small ? SmallProbeOffset : RegularProbeOffset;
    // The height at which the patterns' feet are the owner's.
    const float lift = FootDepth - PatternFootDepth;
    const int32_t flags = Probe(t.x + offset.x, t.y - lift + offset.y);
    // Each side stops the velocity and acceleration parts that point into it.
    Vec2& velocity = body->Velocity;
    Vec2& acceleration = body->Acceleration;

    if ((flags & Ceiling) != 0) {
        t.y = std::trunc(t.y - lift) + lift;
        body->Position.y = t.y;
        velocity.y = std::min(velocity.y, 0.0f);
        acceleration.y = std::min(acceleration.y, 0.0f);
    }
    if ((flags & Ground) != 0) {
        // Landing stops the body altogether; standing only stops it falling.
        if ((appliedFlags & Ground) == 0) {
            velocity = {};
        }
        t.y = std::trunc(t.y - lift) + 1.0f + lift;
        body->Position.y = t.y;
        velocity.y = std::max(velocity.y, 0.0f);
        acceleration.y = std::max(acceleration.y, 0.0f);
    }
    if ((flags & LeftWall) != 0) {
        t.x = std::trunc(t.x) + 1.0f;
        body->Position.x = t.x;
        velocity.x = std::max(velocity.x, 0.0f);
        acceleration.x = std::max(acceleration.x, 0.0f);
    }
    if ((flags & RightWall) != 0) {
        t.x = std::trunc(t.x);
        body->Position.x = t.x;
        velocity.x = std::min(velocity.x, 0.0f);
        acceleration.x = std::min(acceleration.x, 0.0f);
    }
    appliedFlags = flags;
}
