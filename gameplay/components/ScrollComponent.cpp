/*
 * Moves its owner along a direction at a constant speed, after an optional delay and for an
 * optional duration. Each update settles the delay, then the duration, and only then moves.
 */
#include "gameplay/components/ScrollComponent.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"

ScrollComponent::ScrollComponent(IEntity* owner, float speed, float directionX, float directionY, float directionZ, float duration)
    : IComponent(ComponentType::ScrollComponent, owner, "component", true),
      duration(duration),
      speed(speed),
      direction{directionX, directionY, directionZ} {}

void ScrollComponent::Update(float dt) {
    if (delay > 0.0f) {
        delay -= dt;
        moving = false;
        if (delay > 0.0f) {
            return;
        }
        moving = true;
        // The frame that ends the delay counts in full: with 0.1 s left and dt 0.25, all 0.25 s go
        // to the duration and the movement.
        delay = 0.0f;
    }
    // A duration of zero sets no limit. The frame that uses up a positive one no longer moves.
    if (duration > 0.0f) {
        duration -= dt;
        if (duration <= 0.0f) {
            moving = false;
            duration = 0.0f;
        }
    }
    if (moving) {
        const float step = speed * dt;
        Vec3& translation = GetOwner()->GetTransform()->Translation;
        translation.x += direction.x * step;
        translation.y += direction.y * step;
        translation.z += direction.z * step;
    }
}
