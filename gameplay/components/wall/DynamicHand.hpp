#pragma once

#include "engine/objects/ComponentRef.hpp"
#include "engine/objects/EntityRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"

#include <array>
#include <cstdint>

class RigidBody;
class TileMapDetection;
class WallComp;

// Component type 20: one claw of the chasing wall. The wall throws it along a wavy path at an
// object or a point, trailing a chain of links; it closes on the first thing it can take (a
// tile, a grab target, the object it was thrown at) and drags it back to the wall, where what
// it brings decides a fate: a runner with control bursts, a head is taken into the wall, other
// things are destroyed. Between throws it waits hidden at the wall. A claw whose wall object is
// gone stops: its chain goes, it lets go of what it holds and stays hidden where it is.
class DynamicHand : public IComponent, public CollisionDelegate {
public:
    enum State : int32_t { Outgoing = 0, Returning = 1, Home = 2 };

    static constexpr int MaxLinks = 25;
    // A link is dropped after every this much path.
    static constexpr float LinkSpacing = 1.2f;
    static constexpr float DefaultRange = 22.0f;
    // Closing distance on the object thrown at.
    static constexpr float TargetReach = 1.2f;

    // anchor is the wall object.
    DynamicHand(IEntity* clawObject, IEntity* anchor);

    // Takes the claw object's tile detection (slot 13), the anchor's wall (slot 18) and the
    // claw's body, with whose delegates it registers; true.
    bool Initialize() override;
    void Update(float dt) override;
    // Queues every link for destruction.
    void Release() override;

    bool IsBusy() const { return busy; }
    // The wall marks a claw busy just before it throws it.
    void MarkBusy() { busy = true; }
    void LaunchAt(IEntity* target);
    // A throw at a point goes 1.4 times as far as the point.
    void LaunchAtPoint(float x, float y, float z);

    int GetState() const { return state; }
    IEntity* GetHeld() const { return held.Get(); }
    int GetLinkCount() const { return linkCount; }
    float GetPathX() const { return pathX; }
    bool HoldsTile() const { return stone; }

    // Written by the wall: the grab-table entry thrown at, or -1, and how far the claw may go.
    int32_t targetIndex = 0;
    float range = DefaultRange;

private:
    // Starts a throw along a path of the length toward (dx, dy) from the wall.
    void Launch(float length, float dx, float dy);
    // Moves the claw one step along its wavy path, which moves with the wall.
    void StepPath();
    // Takes the tile under the claw, when there is one no other claw took.
    bool TryGrabTile();
    // Closes on what the claw takes, with the sound of the event, and turns back.
    void Close(const char* sound);
    void TakeHeld(IEntity* object);
    void Return(float dt);
    void AddLink(const Vec3& position, float rotation);
    void RetractLinks(float dt);
    void ReturnHome();
    void DestroyLinks();
    // Stops the claw for good once its wall object is gone.
    void LoseAnchor();
    // Where the wall object stands, or stood at the latest step once it is gone.
    const Vec3& AnchorPosition() const;

    int32_t state = Home;
    RigidBody* rigidBody = nullptr;
    float angle = 0.0f;      // direction of the path in radians
    float travelled = 0.0f;  // path length since the last link
    Vec3 previousPosition;
    float amplitude = 0.8f;  // sideways reach of the wave
    float waveNumber = 0.0f;
    Vec3 anchorPosition;  // where the wall stood at the latest step
    Vec3 launchPoint;
    float pathX = 0.0f;
    float outgoingTime = 1.2f;  // the longest time out before turning back
    float linkSpeed = 12.0f;
    float pathLength = 0.0f;
    float elapsed = 0.0f;  // seconds since the throw
    // Retracted links leave empty entries.
    std::array<EntityRef, MaxLinks> links{};
    int32_t linkCount = 0;
    EntityRef anchor;
    bool stone = false;  // the claw took a tile
    EntityRef target;
    EntityRef held;
    bool busy = false;
    TileMapDetection* tileDetection = nullptr;
    ComponentRef<WallComp> wall;
};
