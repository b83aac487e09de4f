/*
 * Lets a player fly the wall for a limited time and throw claws from it. TakePilot switches the
 * mode on; pad messages then shift the owner's transform vertically and request claws, while
 * Update pushes the same transform to the right, keeps the pilot's body behind it and counts the
 * time. When the time is up, Update sets WallComp running again and lets the pilot go. Outside
 * this mode both the pad handling and Update return early. Initialize has to come first: it gives
 * the listener its transform and controller and makes the claws.
 */
#include "gameplay/components/wall/WallController.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"
#include "engine/data/SettingLookup.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/components/wall/DynamicHand.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/input/GamepadMessage.hpp"
#include "presentation/sound/SoundManager.hpp"

#include <cmath>
#include <memory>

namespace {

// The pilot flies behind the wall, and is thrown out up and ahead.
constexpr float PilotBehindWall = 15.0f;
constexpr Vec2 EjectVelocity{10.0f, 5.0f};
// The left stick moves the wall up and down this fast at full tilt.
constexpr float ClimbSpeed = 8.0f;

bool IsActive(int32_t state) { return state == AxisTriggered || state == AxisHeld; }

}  // namespace

WallControllerListener::WallControllerListener(IEntity* owner, int controllerNumber) : owner(owner), controllerNumber(controllerNumber) {
    FloatSetting("___ WALL CONTROLLER SETTINGS ___");
    controlType = IntSetting("Wall Control Type");
}

// Until this has run, the controller is null and OnMessage drops pad messages, so the null
// transform is not touched.
void WallControllerListener::CacheComponents(WallController* wallController) {
    transform = owner->GetTransform();
    controller = wallController;
}

void WallControllerListener::OnMessage(const Message* message) {
    if (message == nullptr) {
        Platform::MessageBox(nullptr, "PlayerControllerListener got a null message? What?", nullptr, Platform::MB_OK);
        return;
    }
    // The cast checks nothing; it relies on the listener being registered for GamepadMessageType
    // alone.
    const auto& pad = *static_cast<const GamepadMessage*>(message);
    if (controller == nullptr || !controller->IsActive() || pad.pad != controllerNumber || Paused) {
        return;
    }
    const int32_t type = *controlType;
    Vec3& wall = transform->Translation;
    // Turns a direction into a target point relative to the wall: from (50, 10), the direction
    // (0.6, 0.8) gives (62, 26).
    const auto launchAlong = [this, &wall](float x, float y) {
        controller->LaunchClawAt(wall.x + x * WallController::ThrowDistance, wall.y + y * WallController::ThrowDistance, wall.z);
    };
    // Scales the stick to length 1 so that only its direction counts: (0.3, 0.4) becomes (0.6,
    // 0.8). A centred stick throws nothing, which also avoids dividing by zero.
    const auto launchAlongRightStick = [&launchAlong, &pad]() {
        const float length = std::sqrt(pad.rightStickX * pad.rightStickX + pad.rightStickY * pad.rightStickY);
        if (length > 0.0f) {
            launchAlong(pad.rightStickX / length, pad.rightStickY / length);
        }
    };
    const bool triggerPressed = pad.rightTriggerState == AxisTriggered;
    if (IsActive(pad.leftStickState)) {
        // The climb comes before the throw, so a claw launched by the same message starts its aim
        // from the new height.
        wall.y += pad.leftStickY * pad.frameTime * ClimbSpeed;
        if (triggerPressed && type == WallControllerListener::LeftStickAims) {
            launchAlong(pad.leftStickX, pad.leftStickY);
        }
    } else if (pad.leftStickState == AxisIdle && triggerPressed && type == LeftStickAims) {
        launchAlong(1.0f, 0.0f);
    }
    // Asks for a claw with each message while the stick is pushed or held, so free claws are the
    // limit; RightStickFlicks below reacts to the fresh push alone.
    if (IsActive(pad.rightStickState) && type == RightStickThrows) {
        launchAlongRightStick();
    }
    if (type == RightStickAims && triggerPressed) {
        if (pad.rightStickState == AxisHeld) {
            launchAlongRightStick();
        } else if (pad.rightStickState == AxisIdle) {
            launchAlong(1.0f, 0.0f);
        }
    }
    if (pad.rightStickState == AxisTriggered && type == RightStickFlicks) {
        launchAlongRightStick();
    }
    if (pad.button == ButtonStart && GameState == GameplayState) {
        const Vec3 camera = GraphicsManager::Instance != nullptr ? GraphicsManager::Instance->GetMainCamera()->GetPosition() : Vec3{};
        RequestPauseMenu(camera);
        Paused = true;
        if (Engine::Instance != nullptr && Engine::Instance->sound != nullptr) {
            Engine::Instance->sound->PauseAll();
        }
    }
}

WallController::WallController(IEntity* owner, int controllerNumber)
    : IComponent(ComponentType::WallController, owner, "component", true),
      controllerNumber(controllerNumber),
      listener(this, std::make_unique<WallControllerListener>(owner, controllerNumber)) {}

bool WallController::Initialize() {
    listener.Register(GamepadMessageType);
    if (WallControllerListener* padListener = listener.Get()) {
        padListener->CacheComponents(this);
    }
    wall = static_cast<WallComp*>(GetOwner()->GetComponent(ComponentType::WallComp));
    MakeClaws(*GetOwner(), claws, true);
    return true;
}

void WallController::Update(float dt) {
    if (!active) {
        return;
    }
    Vec3& position = GetOwner()->GetTransform()->Translation;
    IEntity* flier = pilot.Get();
    if (flier != nullptr && flier->rigidBody != nullptr) {
        flier->rigidBody->Position = {position.x - PilotBehindWall, position.y};
    }
    if (WallControllerListener* padListener = listener.Get()) {
        padListener->SetControllerNumber(controllerNumber);
    }
    // Over the 8 seconds of a flight this adds up to about 40 units.
    position.x += PilotSpeed * dt;
    pilotTimer += dt;
    if (pilotTimer <= PilotTime) {
        return;
    }
    // TakePilot leaves the timer alone, so it must be zeroed here or the next flight would be cut
    // short.
    pilotTimer = 0.0f;
    if (wall != nullptr) {
        wall->SetRunning();
        wall->FadeToControllerColor(-1);
    }
    if (flier != nullptr) {
        if (flier->rigidBody != nullptr) {
            flier->rigidBody->Velocity = EjectVelocity;
        }
        // A pilot with a PlayerController gets control back; otherwise its head controller, if
        // there is one, goes to Thrown.
        if (auto* player = dynamic_cast<PlayerController*>(flier->GetComponent(ComponentType::PlayerController))) {
            player->hasControl = true;
        } else if (flier->headController != nullptr) {
            flier->headController->SetState(HeadController::Thrown);
        }
    }
    active = false;
    pilot = EntityRef();
}

void WallController::Release() { claws = {}; }

// The listener learns the new number at the next Update and filters by the old one until then. A
// takeover during a flight replaces the pilot but keeps the time already used.
void WallController::TakePilot(IEntity* newPilot, int number) {
    controllerNumber = number;
    active = true;
    pilot = EntityRef(newPilot);
}

void WallController::LaunchClawAt(float x, float y, float z) {
    if (GetOwner()->GetTransform()->Translation.x > x) {
        return;
    }
    // Searches claws 0 to 79; when none is free the throw is dropped. The index -1 ties the claw
    // to no grab-table entry.
    for (int index = 0; index < WallComp::ReserveClawStart; ++index) {
        DynamicHand* claw = claws[index].Get();
        if (claw != nullptr && !claw->IsBusy()) {
            claw->MarkBusy();
            claw->targetIndex = -1;
            claw->LaunchAtPoint(x, y, z);
            return;
        }
    }
}
