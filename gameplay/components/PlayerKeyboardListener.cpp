#include "gameplay/components/PlayerKeyboardListener.hpp"

#include "engine/ComponentType.hpp"
#include "engine/GameState.hpp"
#include "engine/IEntity.hpp"
#include "engine/Transform.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/input/KeyboardMessage.hpp"
#include "presentation/sound/SoundEmitter.hpp"

namespace {

// Windows virtual-key numbers.
constexpr int32_t EnterKey = 0x0D;
constexpr int32_t SpaceKey = 0x20;
constexpr int32_t LeftKey = 0x25;
constexpr int32_t UpKey = 0x26;
constexpr int32_t RightKey = 0x27;
constexpr int32_t DownKey = 0x28;
constexpr int32_t AKey = 0x41;
constexpr int32_t DKey = 0x44;
constexpr int32_t EKey = 0x45;
constexpr int32_t HKey = 0x48;
constexpr int32_t SKey = 0x53;
constexpr int32_t WKey = 0x57;

// The player's box while sliding and standing.
constexpr float BoxHalfWidth = 0.2f;
constexpr float SlidingHalfHeight = 0.9f;
constexpr float StandingHalfHeight = 1.8f;

bool IsSteeringKey(int32_t key) { return key == LeftKey || key == AKey || key == RightKey || key == DKey; }

}  // namespace

void PlayerKeyboardListener::OnMessage(const Message* message) {
    if (IsMissing(message, "PlayerKeyboardListener got a null message? What?")) {
        return;
    }
    const auto& key = *static_cast<const KeyboardMessage*>(message);
    if (!player->hasControl || owner->grabClaimed) {
        return;
    }
    if (Paused) {
        if (key.state == KeyReleased && IsSteeringKey(key.virtualKey)) {
            pendingStop = true;
        }
        return;
    }
    if (pendingStop) {
        pendingStop = false;
        player->SetAnimationState("Runner_Idle", false, false);
        rigidBody->Velocity.x = 0.0f;
    }
    HandleKey(key);
}

void PlayerKeyboardListener::HandleKey(const KeyboardMessage& message) {
    const bool triggered = message.state == KeyTriggered;
    switch (message.virtualKey) {
    case EnterKey:
        if (triggered) {
            Interact();
        }
        break;
    case SpaceKey:
        if (triggered) {
            player->FireLaserStraight(transform->Scale.x > 0.0f);
            Interact();
        }
        break;
    case LeftKey:
    case AKey:
        Steer(message, -*player->runSpeed, player->minSpeedModifier);
        break;
    case RightKey:
    case DKey:
        Steer(message, *player->runSpeed, player->maxSpeedModifier);
        break;
    case UpKey:
    case WKey:
        if (triggered) {
            player->Jump();
        } else if (message.state == KeyReleased) {
            player->EndVariableJump();
        }
        break;
    case DownKey:
    case SKey:
        Slide(message);
        break;
    case EKey:
        if (triggered) {
            if (SoundEmitter* emitter = owner->soundEmitter) {
                emitter->Play("Menu SFX/MouseClick");
            }
            Interact();
        }
        break;
    case HKey:
        if (triggered) {
            player->ThrowHead();
        }
        break;
    default:
        break;
    }
}

// Both directions let a standing runner's sprite animate again, as the pad's stick does.
void PlayerKeyboardListener::Steer(const KeyboardMessage& message, float velocityX, const float* speedModifier) const {
    Unpause();
    if (message.state == KeyReleased) {
        rigidBody->Velocity.x = 0.0f;
        player->speedModifier = 1.0f;
    } else {
        rigidBody->Velocity.x = velocityX;
        player->speedModifier = *speedModifier;
    }
}

void PlayerKeyboardListener::Slide(const KeyboardMessage& message) const {
    if (!player->IsOnGround()) {
        return;
    }
    auto* box = static_cast<AABB*>(owner->GetComponent(ComponentType::AABB));
    if (message.state == KeyReleased) {
        StopSlide();
        if (box != nullptr) {
            box->SetHalfSize(BoxHalfWidth, StandingHalfHeight);
        }
        return;
    }
    player->sliding = true;
    player->tileMapCollision->Small = true;
    if (box != nullptr) {
        box->SetHalfSize(BoxHalfWidth, SlidingHalfHeight);
    }
}
