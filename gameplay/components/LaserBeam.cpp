#include "gameplay/components/LaserBeam.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/AngleFunctions.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/components/TileMapDetection.hpp"
#include "gameplay/physics/RigidBody.hpp"

namespace {

// A shot that has flown longer than this goes home.
constexpr float MaximumFlightTime = 2.0f;

constexpr int32_t EmptyTile = 0;
constexpr int32_t BreakableTile = 2;

// The tile that stops a shot is looked up this far above its body.
constexpr float TileProbeHeight = 1.0f;

}  // namespace

LaserBeam::LaserBeam(IEntity* shotEntity, PlayerController* player)
    : IComponent(ComponentType::LaserBeam, shotEntity, "component", true), CollisionDelegate(shotEntity), player(player) {}

LaserBeam::~LaserBeam() {
    if (player != nullptr) {
        player->ForgetLaserShot(this);
    }
}

bool LaserBeam::Initialize() {
    Register();
    IEntity* owner = GetOwner();
    home = owner->GetTransform()->Translation;
    tileDetection = static_cast<TileMapDetection*>(owner->GetComponent(ComponentType::TileMapDetection));
    body = static_cast<RigidBody*>(owner->GetComponent(ComponentType::RigidBody));
    return true;
}

void LaserBeam::Launch(float x, float y, float z, float angle, float velocityX, float velocityY) {
    flying = true;
    body->enabled = true;
    Transform* transform = GetOwner()->GetTransform();
    transform->Translation = {x, y, z};
    body->Position = {x, y};
    transform->Rotation.z = RadiansToDegrees(angle);
    body->Velocity = {velocityX, velocityY};
}

void LaserBeam::Update(float dt) {
    if (!flying) {
        return;
    }
    flightTime += dt;
    if (flightTime > MaximumFlightTime) {
        ReturnToPool();
    }
    // Also after the shot went home above: the parking place lies outside every level grid.
    IEntity* tileObject = nullptr;
    const int32_t tile = tileDetection != nullptr ? tileDetection->TileAt(body->Position.x, body->Position.y + TileProbeHeight, tileObject) : EmptyTile;
    if (tile == EmptyTile) {
        return;
    }
    ReturnToPool();
    if (tile == BreakableTile) {
        tileDetection->BreakTile(true);
    }
}

void LaserBeam::OnCollision(IEntity* other) {
    // Shots pass through each other and through players.
    if (other->GetComponent(ComponentType::LaserBeam) != nullptr || other->GetComponent(ComponentType::PlayerController) != nullptr) {
        return;
    }
    ReturnToPool();
}

void LaserBeam::ReturnToPool() {
    GetOwner()->GetTransform()->Translation = home;
    body->Position = {home.x, home.y};
    // The physics step moves disabled bodies too: a parked shot must not drift off and meet
    // objects unseen.
    body->Velocity = {};
    flying = false;
    flightTime = 0.0f;
    body->enabled = false;
    if (player != nullptr) {
        player->ReturnLaserShot(this);
    }
}
