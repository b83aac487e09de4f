/*
 * Grows lines of tiles outwards from the owner while its switch is on. Update paces the growth,
 * and SpawnStep moves a direction's stored point one cell on, announces it to the proximity
 * triggers and then asks the owner's TileMapDetection for a tile there. A direction stops for
 * itself, so one blocked line leaves the others growing.
 */
#include "gameplay/components/mechanisms/ExtendBlock.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "gameplay/components/mechanisms/ProximityTriggerMessage.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/TileMapDetection.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"

namespace {

constexpr float CellSize = 2.0f;

// One cell further in the direction.
void Advance(Vec3& point, int direction) {
    switch (direction) {
    case ProximityTriggerMessage::Up: point.y += CellSize; break;
    case ProximityTriggerMessage::Down: point.y -= CellSize; break;
    case ProximityTriggerMessage::Left: point.x -= CellSize; break;
    default: point.x += CellSize; break;
    }
}

}  // namespace

ExtendBlock::ExtendBlock(IEntity* owner) : IComponent(ComponentType::ExtendBlock, owner, "component", true) {
    // The point is advanced before each placing, so the owner's own cell is skipped: from x 10 a
    // line to the right starts at 12, then 14.
    spawnPoints.fill(owner->GetTransform()->Translation);
}

bool ExtendBlock::Initialize() {
    switchComponent = static_cast<SwitchComponent*>(GetOwner()->GetComponent(ComponentType::SwitchComponent));
    tileDetection = static_cast<TileMapDetection*>(GetOwner()->GetComponent(ComponentType::TileMapDetection));
    return true;
}

void ExtendBlock::Update(float dt) {
    if (switchComponent == nullptr || !switchComponent->IsOn()) {
        return;
    }
    spawnTimer += dt;
    // The timer starts at 0.25, already past the interval, and stands still while the switch is
    // off.
    if (spawnTimer <= SpawnInterval) {
        return;
    }
    for (int direction = 0; direction < static_cast<int>(growing.size()); ++direction) {
        if (growing[direction]) {
            SpawnStep(direction);
        }
    }
    // The excess is dropped, so spawns fall on whole updates: at a dt of 0.05 a tile comes every
    // fourth update.
    spawnTimer = 0.0f;
}

void ExtendBlock::EnableDirection(int direction) {
    if (direction >= 0 && direction < static_cast<int>(growing.size())) {
        growing[direction] = true;
    }
}

void ExtendBlock::SpawnStep(int direction) {
    bool reached = false;
    // The message carries a pointer to a local, so a listener may write through it only during
    // Send.
    ProximityTriggerMessage message(&reached, direction);
    Vec3& point = spawnPoints[direction];
    Advance(point, direction);
    // The spawners near the next block's place hear of it first: one that it reaches takes the
    // block's place, and the line ends there, short of covering it.
    message.x = point.x;
    message.y = point.y;
    message.z = point.z;
    if (MessageDispatcher::Instance != nullptr) {
        MessageDispatcher::Instance->Send(&message);
    }
    // The test of reached comes first so that no tile is placed over a spawner that has just
    // answered.
    if (!reached && tileDetection != nullptr && tileDetection->PlaceTile(TileTexture, point.x, point.y)) {
        return;
    }
    growing[direction] = false;
}
