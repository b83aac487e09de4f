/*
 * Drops a door once a player has touched a separate trigger object. Initialize builds that object
 * with its box, ghost body and Door2Trigger, and keeps only a reference that becomes null when the
 * object goes. Update polls the trigger, latches the result in falling, and then lowers the door
 * step by step while it sends stop messages to the wall.
 */
#include "gameplay/components/mechanisms/DoorType2Comp.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/wall/WallMessage.hpp"
#include "gameplay/components/mechanisms/Door2Trigger.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/sound/SoundManager.hpp"

namespace {

constexpr const char* TriggerName = "Trigger";
constexpr const char* TriggerTexture = "Claw-Open.png";
constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;
// The zone is 4 x 10 units.
constexpr float TriggerHalfWidth = 2.0f;
constexpr float TriggerHalfHeight = 5.0f;
constexpr const char* CrashSound = "environment_door_crash";

}  // namespace

DoorType2Comp::DoorType2Comp(IEntity* owner, int side) : IComponent(ComponentType::DoorType2Comp, owner, "component", true), side(side) {}

bool DoorType2Comp::Initialize() {
    const Transform& door = *GetOwner()->GetTransform();
    IEntity* zone = FactoryAccess::Instance->CreateSpriteObject(TriggerName, TriggerTexture, door.Translation.x, door.Translation.y,
                                                                door.Translation.z, OpaqueWhite, false);
    // Without a zone the door still counts as initialised, but it stays up, because only the
    // trigger can set falling.
    if (zone == nullptr) {
        return true;
    }
    Vec3& translation = zone->GetTransform()->Translation;
    zone->GetTransform()->Scale.x = TriggerHalfWidth;
    zone->GetTransform()->Scale.y = TriggerHalfHeight;
    auto* box = new AABB(zone);
    box->SetHalfSize(TriggerHalfWidth, TriggerHalfHeight);
    auto* body = new RigidBody(zone, box);
    body->SetStatic();
    body->Ghost = true;
    PlaceComponent(*zone, ComponentType::AABB, box);
    PlaceComponent(*zone, ComponentType::RigidBody, body);
    trigger = PlaceComponent(*zone, ComponentType::Door2Trigger, new Door2Trigger(zone));
    zone->Hide();
    // A door at x 10 with Scale.x 1 and side 0 gets its zone centred at x 8, spanning 6 to 10.
    const float sideways = door.Scale.x + 1.0f;
    translation.x += side == 0 ? -sideways : sideways;
    translation.y -= door.Scale.y;
    return true;
}

Door2Trigger* DoorType2Comp::GetTrigger() const { return trigger.Get(); }

void DoorType2Comp::Update(float dt) {
    const Door2Trigger* zone = trigger.Get();
    // Once true, falling no longer depends on the trigger, so losing that object in mid-fall does
    // not stop the door.
    falling = falling || (zone != nullptr && zone->IsTriggered());
    if (!falling || sunk >= FallDistance) {
        return;
    }
    if (!playedSound) {
        // Set before the engine is checked: a fall that starts without sound stays silent instead
        // of crashing late.
        playedSound = true;
        if (Engine::Instance != nullptr && Engine::Instance->sound != nullptr) {
            Engine::Instance->sound->Play(CrashSound, &sound);
        }
    }
    // The last step is not shortened: at dt 0.016 each step is 0.4, so the fall ends after 13
    // steps with sunk at 5.2.
    const float fall = FallSpeed * dt;
    if (auto* body = static_cast<RigidBody*>(GetOwner()->GetComponent(ComponentType::RigidBody))) {
        body->Position.y -= fall;
    }
    GetOwner()->GetTransform()->Translation.y -= fall;
    sunk += fall;
    if (MessageDispatcher::Instance != nullptr) {
        const WallMessage stop(WallMessage::Stop);
        MessageDispatcher::Instance->Send(&stop);
    }
}
