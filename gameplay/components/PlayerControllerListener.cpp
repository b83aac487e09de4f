/*
 * Translates one pad's messages into changes on the player and its body. OnMessage first drops
 * what Accepts refuses, then steers, then fires on a fresh pull of the right trigger, and last
 * hands the button to HandleButton. Steering writes the body's horizontal velocity and the
 * player's speedModifier directly, while jumps, slides, shots and throws go through the player's
 * own methods. CacheComponents must have run before the first accepted message, because steering
 * and firing use the cached body and transform.
 */
#include "gameplay/components/PlayerControllerListener.hpp"

#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/JoinedPlayers.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/input/GamepadMessage.hpp"
#include "presentation/input/InputManager.hpp"
#include "presentation/sound/SoundManager.hpp"

#include <cmath>

namespace {

// Inside this the left stick counts as centred for running.
constexpr float RunDeadZone = 0.05f;
// 1 / (1 - RunDeadZone): the speed modifier runs from its minimum at full left through 1 at
// the dead zone's edge to its maximum at full right.
constexpr float RunRange = 1.0526316f;
// Outside this on either axis the stick aims the shot.
constexpr float AimDeadZone = 0.1f;

bool IsActive(int32_t stickState) { return stickState == AxisTriggered || stickState == AxisHeld; }

}  // namespace

void PlayerControllerListener::OnMessage(const Message* message) {
    if (IsMissing(message, "PlayerControllerListener got a null message? What?")) {
        return;
    }
    const auto& pad = *static_cast<const GamepadMessage*>(message);
    if (!Accepts(pad)) {
        return;
    }
    Steer(pad);
    // Only the message that starts the pull fires, so holding the trigger gives one shot. Either
    // axis beyond the dead zone is enough to aim: a stick at x = 0, y = 1 gives atan2(1, 0), about
    // 1.57, a quarter turn.
    if (pad.rightTriggerState == AxisTriggered) {
        if (std::fabs(pad.leftStickX) > AimDeadZone || std::fabs(pad.leftStickY) > AimDeadZone) {
            player->FireLaser(std::atan2(pad.leftStickY, pad.leftStickX));
        } else {
            player->FireLaserStraight(transform->Scale.x > 0.0f);
        }
    }
    HandleButton(pad);
}

// A claimed grab blocks presses only; releases still pass, so a jump or slide begun before the
// claim can end.
bool PlayerControllerListener::Accepts(const GamepadMessage& message) const {
    const bool inputPaused = InputManager::Instance != nullptr && InputManager::Instance->pausedAtUpdate;
    return !inputPaused && message.pad == controllerNumber && !Paused && player->hasControl && !(message.triggered && owner->grabClaimed);
}

// Button messages carry the sticks too, with every stick state idle.
void PlayerControllerListener::Steer(const GamepadMessage& message) const {
    const float x = message.leftStickX;
    const bool active = IsActive(message.leftStickState);
    const float minimum = *player->minSpeedModifier;
    const float maximum = *player->maxSpeedModifier;
    // The factor is linear in the stick. With a minimum of 0.5, x = -1 gives 0.5, x = -0.525 gives
    // 0.475 * 1.0526316 * 0.5 + 0.5 = 0.75, and the dead zone's edge gives 1, which meets the
    // centred value without a step. The velocity written here is the full run speed.
    if (active && x >= -1.0f && x < -RunDeadZone) {
        Unpause();
        player->speedModifier = (x + 1.0f) * RunRange * (1.0f - minimum) + minimum;
        rigidBody->Velocity.x = -*player->runSpeed;
    } else if (active && x > RunDeadZone && x <= 1.0f) {
        Unpause();
        // Here the first term is zero or negative: at x = 1 it vanishes and leaves the maximum, at
        // x = 0.05 it is -(maximum - 1) and leaves 1.
        player->speedModifier = (x - 1.0f) * RunRange * (maximum - 1.0f) + maximum;
        rigidBody->Velocity.x = *player->runSpeed;
    } else {
        player->speedModifier = 1.0f;
    }
    // A centred stick alone leaves the velocity as it was; the release is what stops the body.
    if (message.leftStickState == AxisReleased) {
        rigidBody->Velocity.x = 0.0f;
        player->StopSlide();
    }
}

void PlayerControllerListener::HandleButton(const GamepadMessage& message) const {
    switch (message.button) {
    case ButtonA:
        if (message.triggered) {
            player->Jump();
        } else if (message.released) {
            player->EndVariableJump();
        }
        break;
    case ButtonX:
        if (message.triggered) {
            Interact();
        }
        break;
    case ButtonB:
        if (!player->IsOnGround()) {
            break;
        }
        if (message.released) {
            player->StopSlide();
        } else {
            player->Slide();
        }
        break;
    case ButtonRightShoulder:
        if (message.triggered) {
            player->ThrowHead();
        }
        break;
    case ButtonBack:
        if (message.triggered) {
            Leave();
        }
        break;
    case ButtonStart:
        // A paused game takes no pad messages here at all.
        if (message.triggered && GameState == GameplayState) {
            // Where the camera looks; the origin when nothing is drawn.
            const Vec3 camera = GraphicsManager::Instance != nullptr ? GraphicsManager::Instance->GetMainCamera()->GetPosition() : Vec3{};
            RequestPauseMenu(camera);
            // From here on Accepts refuses every pad message until Paused is cleared.
            Paused = true;
            if (Engine::Instance != nullptr && Engine::Instance->sound != nullptr) {
                Engine::Instance->sound->PauseAll();
            }
        }
        break;
    case ButtonDpadLeft:
    case ButtonDpadRight:
        if (message.released) {
            player->SetAnimationState("Runner_Idle", false, false);
            rigidBody->Velocity.x = 0.0f;
            break;
        }
        Unpause();
        if (message.triggered) {
            player->SetAnimationState("Runner_Run", false, false);
        }
        rigidBody->Velocity.x = message.button == ButtonDpadLeft ? -*player->runSpeed : *player->runSpeed;
        break;
    default:
        break;
    }
}

// The owner leaves the camera and grab targets, and the docked head is destroyed by its id, before
// Explode queues the player itself for destruction. Without a head that step is skipped.
void PlayerControllerListener::Leave() const {
    FactoryAccess::Instance->CameraRemoveTarget(owner);
    FactoryAccess::Instance->RemoveGrabTarget(owner);
    ClearJoinedPlayer(controllerNumber);
    if (IEntity* head = player->headEntity.Get()) {
        FactoryAccess::Instance->DestroyObject(head->GetId());
    }
    player->Explode();
}
