/*
 * Maps key messages to player actions and remembers one thing between calls: a steering key
 * released during a pause. OnMessage refuses everything without control or during a claimed grab,
 * notes such a release while paused, and applies the pending stop before it passes the next key to
 * HandleKey. Steering sets the velocity and speed modifier directly; the other actions go through
 * the player, the shared Interact or the owner's sound emitter.
 */
#include "gameplay/components/PlayerKeyboardListener.hpp"

#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/input/KeyboardMessage.hpp"
#include "presentation/input/VirtualKey.hpp"
#include "presentation/sound/SoundEmitter.hpp"

namespace {

bool IsSteeringKey(int32_t key) { return key == VirtualKey::Left || key == VirtualKey::A || key == VirtualKey::Right || key == VirtualKey::D; }

}  // namespace

void PlayerKeyboardListener::OnMessage(const Message* message) {
    if (IsMissing(message, "PlayerKeyboardListener got a null message? What?")) {
        return;
    }
    const auto& key = *static_cast<const KeyboardMessage*>(message);
    if (!player->hasControl || owner->grabClaimed) {
        return;
    }
    // The release is dropped here like every other key, so without this note the body would keep
    // the velocity the key gave it.
    if (Paused) {
        if (key.state == KeyReleased && IsSteeringKey(key.virtualKey)) {
            pendingStop = true;
        }
        return;
    }
    // Runs before the key is handled: if this message presses a direction, its velocity replaces
    // the zero and the run goes on.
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
    case VirtualKey::Enter:
        if (triggered) {
            Interact();
        }
        break;
    case VirtualKey::Space:
        if (triggered) {
            player->FireLaserStraight(transform->Scale.x > 0.0f);
            Interact();
        }
        break;
    case VirtualKey::Left:
    case VirtualKey::A:
        // The modifier goes in as a pointer and is read only while the key is down. The sign of
        // the velocity gives the direction: a run speed of 6 becomes -6 here.
        Steer(message, -*player->runSpeed, player->minSpeedModifier);
        break;
    case VirtualKey::Right:
    case VirtualKey::D:
        Steer(message, *player->runSpeed, player->maxSpeedModifier);
        break;
    case VirtualKey::Up:
    case VirtualKey::W:
        if (triggered) {
            player->Jump();
        } else if (message.state == KeyReleased) {
            player->EndVariableJump();
        }
        break;
    case VirtualKey::Down:
    case VirtualKey::S:
        Slide(message);
        break;
    case VirtualKey::E:
        if (triggered) {
            if (SoundEmitter* emitter = owner->soundEmitter) {
                emitter->Play("Menu SFX/MouseClick");
            }
            Interact();
        }
        break;
    case VirtualKey::H:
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
    // Any state but a release counts as down, so repeated messages write the same values again.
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
    if (message.state == KeyReleased) {
        player->StopSlide();
    } else {
        player->Slide();
    }
}
