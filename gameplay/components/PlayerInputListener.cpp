/*
 * Shared groundwork for both input listeners: it looks up the owner's components once and offers
 * the null-message check, the interaction message and the sprite's resume. CacheComponents has to
 * run first, since Interact reads the cached transform.
 */
#include "gameplay/components/PlayerInputListener.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

void PlayerInputListener::CacheComponents() {
    rigidBody = static_cast<RigidBody*>(owner->GetComponent(ComponentType::RigidBody));
    spriteRenderer = static_cast<SpriteRenderer*>(owner->GetComponent(ComponentType::SpriteRenderer));
    transform = owner->GetTransform();
}

bool PlayerInputListener::IsMissing(const Message* message, const char* text) {
    if (message == nullptr) {
        Platform::MessageBox(nullptr, text, nullptr, Platform::MB_OK);
    }
    return message == nullptr;
}

void PlayerInputListener::Interact() const {
    const Vec3& translation = transform->Translation;
    if (MessageDispatcher::Instance != nullptr) {
        MessageDispatcher::Instance->SendPlayerTriggerMessage(translation.x, player->ActionBase(), translation.z);
    }
}

// In the air this changes nothing, so a paused sprite stays paused until a call made while the
// runner stands. A missing renderer or current sprite is skipped too.
void PlayerInputListener::Unpause() const {
    if (!player->IsStanding()) {
        return;
    }
    if (Sprite* sprite = spriteRenderer != nullptr ? spriteRenderer->GetCurrentSprite() : nullptr) {
        sprite->SetPaused(false);
    }
}
