#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"

class PlayerController;
class RigidBody;
class TileMapDetection;

// Component type 42: one pooled laser shot of a player. The player lends it out; launched, it
// flies in a straight line until it meets a solid tile, touches an object other than a player
// or another shot, or has flown for 2 s, and then goes back to its parking place and to the
// player's pool. A breakable tile (2) that stops it breaks.
class LaserBeam : public IComponent, public CollisionDelegate {
public:
    LaserBeam(IEntity* shotEntity, PlayerController* player);
    // Leaves the player's pool, so that the player never lends out a shot that is gone.
    ~LaserBeam() override;

    // Registers with the shot's rigid body, remembers the parking place and caches the shot's
    // tile detection and body; true.
    bool Initialize() override;
    void Update(float dt) override;
    void OnCollision(IEntity* other) override;

    // Starts the flight at (x, y, z), the sprite turned to angle (radians), at the velocity.
    void Launch(float x, float y, float z, float angle, float velocityX, float velocityY);
    // Parks the shot, at rest, and gives it back to the player.
    void ReturnToPool();

    // The player's pool forgets the shot when the player goes, and the shot its player.
    void ForgetPlayer() { player = nullptr; }
    bool IsFlying() const { return flying; }

private:
    PlayerController* player;  // whose pool the shot belongs to; null once the player is gone
    TileMapDetection* tileDetection = nullptr;
    RigidBody* body = nullptr;
    Vec3 home;  // the parking place
    float flightTime = 0.0f;  // seconds since launch
    bool flying = false;
};
