/*
 * Drives a platform by setting its body's velocity anew in each update, according to the switch
 * and the mode. The four Move modes go one way for as long as the switch is on. The two pacing
 * modes compare the owner's offset from home with range and turn by negating speed, so the sign of
 * speed holds the current heading. The canTurn flags arm only the end that lies ahead.
 */
#include "gameplay/components/mechanisms/MovingPlatform.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/messages/DebugText.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/mechanisms/SwitchComponent.hpp"
#include "gameplay/physics/RigidBody.hpp"

namespace {

constexpr float DefaultRange = 6.0f;
constexpr float DefaultSpeed = 4.0f;

}  // namespace

MovingPlatform::MovingPlatform(IEntity* owner) : MovingPlatform(owner, MoveRight, DefaultRange, DefaultSpeed) {}

MovingPlatform::MovingPlatform(IEntity* owner, int mode, float range, float speed)
    : IComponent(ComponentType::MovingPlatform, owner, "component", true),
      CollisionDelegate(owner),
      mode(mode),
      speed(speed),
      range(range) {}

bool MovingPlatform::Initialize() {
    rigidBody = static_cast<RigidBody*>(GetOwner()->GetComponent(ComponentType::RigidBody));
    switchComponent = static_cast<SwitchComponent*>(GetOwner()->GetComponent(ComponentType::SwitchComponent));
    if (rigidBody == nullptr) {
        WriteDebugNote("Game object \"" + GetOwner()->Name + "\": its MovingPlatform has no RigidBody and does not move.");
        return false;
    }
    if (switchComponent == nullptr) {
        WriteDebugNote("Game object \"" + GetOwner()->Name + "\": its MovingPlatform has no SwitchComponent and does not move.");
        return false;
    }
    const Vec3& translation = GetOwner()->GetTransform()->Translation;
    homeX = translation.x;
    homeY = translation.y;
    // Reached only with both parts present, so a platform that failed to initialise never joins
    // the collision delegates.
    Register();
    return true;
}

void MovingPlatform::Update(float dt) {
    if (rigidBody == nullptr || switchComponent == nullptr) {
        return;
    }
    Vec2& velocity = rigidBody->Velocity;
    rigidBody->Acceleration = {};
    velocity = {};
    if (!switchComponent->IsOn()) {
        rigidBody->SetStatic();
        return;
    }
    // Counted only while the switch is on, so switching off in mid-pause keeps the remaining time.
    // With dt 0.1 the pause runs 0.25, 0.15, 0.05, 0, and the platform moves again in the update
    // after that.
    if (pause > 0.0f) {
        rigidBody->SetStatic();
        pause -= dt;
        if (pause <= 0.0f) {
            rigidBody->Static = false;
            pause = 0.0f;
        }
        return;
    }
    // The masses that SetStatic cleared stay 0: contacts never push the platform.
    rigidBody->Static = false;
    switch (mode) {
    case MoveLeft: velocity = {-speed, 0.0f}; break;
    case MoveRight: velocity = {speed, 0.0f}; break;
    case MoveUp: velocity = {0.0f, speed}; break;
    case MoveDown: velocity = {0.0f, -speed}; break;
    case PaceHorizontal: PaceSideways(velocity); break;
    case PaceVertical: PaceUpAndDown(velocity); break;
    default: break;
    }
}

void MovingPlatform::PaceSideways(Vec2& velocity) {
    velocity = {speed, 0.0f};
    const float offset = GetOwner()->GetTransform()->Translation.x - homeX;
    // With range 6 and speed 4 the platform turns once its offset passes 6 and heads back at -4.
    // It is still beyond 6 when it sets off, and without canTurnFar cleared it would turn again on
    // the spot.
    const bool turnFar = offset > range && canTurnFar;
    const bool turnNear = !turnFar && offset <= 0.0f && canTurnNear;
    if (turnFar || turnNear) {
        velocity.x = 0.0f;
        // Exactly one of turnFar and turnNear is true here, so this disarms the end just reached
        // and arms the other.
        canTurnNear = turnFar;
        canTurnFar = turnNear;
        pause = TurnPause;
        speed = -speed;
    }
}

void MovingPlatform::PaceUpAndDown(Vec2& velocity) {
    // Spent on the first moving update, so speed is negated only once. The offset is still 0 then,
    // which would count as arriving at the top and turn the switch off if canTurnTop stayed set.
    if (startAtTop) {
        // Home is the upper end: the first leg goes down.
        canTurnTop = false;
        canTurnBottom = true;
        startAtTop = false;
        reversedVertical = true;
        speed = -speed;
    }
    velocity = {0.0f, speed};
    const float offset = GetOwner()->GetTransform()->Translation.y - homeY;
    // Home is the lower end in this branch and the upper end in the other: with range 6 the offset
    // runs from 0 to 6, or from -6 to 0.
    if (!reversedVertical) {
        if (offset >= range && canTurnTop) {
            TurnVertically(velocity, true);
        } else if (offset <= 0.0f && canTurnBottom) {
            TurnVertically(velocity, false);
        }
    } else if (offset <= -range && canTurnBottom) {
        TurnVertically(velocity, false);
    } else if (offset >= 0.0f && canTurnTop) {
        TurnVertically(velocity, true);
    }
}

void MovingPlatform::TurnVertically(Vec2& velocity, bool atTop) {
    velocity.y = 0.0f;
    canTurnTop = !atTop;
    canTurnBottom = atTop;
    // Reversed before the switch goes off, so the next turn-on leads away from this end.
    speed = -speed;
    switchComponent->TurnOff();
}
