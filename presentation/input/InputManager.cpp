/*
 * Owns the pad and keyboard parts, drives them once per frame and forwards the queries to them.
 * The constructor makes both parts, Initialize checks them, and Update polls pads, then keyboard,
 * then now and then looks for new pads. The forwarding methods use the parts without a null check,
 * so they and Update may run only between a successful Initialize and Shutdown.
 */
#include "presentation/input/InputManager.hpp"

#include "engine/app/GameState.hpp"
#include "presentation/input/GamepadState.hpp"
#include "presentation/input/KeyboardState.hpp"

#include <new>

InputManager* InputManager::Instance = nullptr;

namespace {

// How often the pads are scanned for newly connected ones, in seconds.
constexpr float RescanInterval = 3.0f;

}  // namespace

// A failed allocation leaves a null pointer instead of throwing; Initialize turns that into false.
InputManager::InputManager()
    : ISystem("Input", InputSystemId), gamepads(new (std::nothrow) GamepadState), keyboard(new (std::nothrow) KeyboardState) {
    Instance = this;
}

// Defined here, where both part types are complete, as unique_ptr needs to delete them. Instance
// is cleared only if no later manager has taken it over.
InputManager::~InputManager() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool InputManager::Initialize() {
    if (gamepads == nullptr || keyboard == nullptr) {
        return false;
    }
    keyboard->Clear();
    gamepads->Initialize();
    return true;
}

void InputManager::Update(float dt) {
    // Copied before the parts send their messages, so a handler that changes Paused does not alter
    // it for this frame.
    pausedAtUpdate = Paused;
    gamepads->Update(dt);
    keyboard->Update(dt);
    rescanTimer += dt;
    // The scan follows the polling, so a pad found now is first read in the next update. With a dt
    // of 0.5 the sixth update reaches exactly 3.0 and does not scan; the seventh does.
    if (rescanTimer > RescanInterval) {
        gamepads->ScanControllers();
        rescanTimer = 0.0f;
    }
}

void InputManager::Shutdown() {
    gamepads.reset();
    keyboard.reset();
}

void InputManager::StartPlayback(const std::string& levelName) { gamepads->StartPlayback(levelName); }

void InputManager::StartRecording(const std::string& levelName) { gamepads->StartRecording(levelName); }

void InputManager::StopPlayback() { gamepads->StopPlayback(); }

void InputManager::StopRecording() { gamepads->StopRecording(); }

// If pad 0 was not yet marked as connected, the test shows only after the next scan marks it.
void InputManager::ToggleRandomInput() { gamepads->ToggleRandomTest(); }

bool InputManager::IsKeyDown(int key) const { return keyboard->IsKeyDown(key); }

bool InputManager::IsKeyTriggered(int key) const { return keyboard->IsKeyTriggered(key); }

bool InputManager::IsKeyReleased(int key) const { return keyboard->IsKeyReleased(key); }

bool InputManager::IsAnyKeyTriggered() const { return keyboard->IsAnyKeyTriggered(); }

bool InputManager::IsButtonDown(int pad, int button) const { return gamepads->IsButtonDown(pad, button); }

bool InputManager::IsButtonTriggered(int pad, int button) const { return gamepads->IsButtonTriggered(pad, button); }

bool InputManager::IsButtonReleased(int pad, int button) const { return gamepads->IsButtonReleased(pad, button); }

bool InputManager::IsControllerActive(int pad) const { return gamepads->IsControllerActive(pad); }

bool InputManager::IsStickDown(int pad, int stick) const { return gamepads->IsStickDown(pad, stick); }

bool InputManager::IsStickTriggered(int pad, int stick) const { return gamepads->IsStickTriggered(pad, stick); }

bool InputManager::IsStickReleased(int pad, int stick) const { return gamepads->IsStickReleased(pad, stick); }

bool InputManager::IsTriggerDown(int pad, int trigger) const { return gamepads->IsTriggerDown(pad, trigger); }

bool InputManager::IsTriggerTriggered(int pad, int trigger) const { return gamepads->IsTriggerTriggered(pad, trigger); }

bool InputManager::IsTriggerReleased(int pad, int trigger) const { return gamepads->IsTriggerReleased(pad, trigger); }

Vec2 InputManager::GetStickPosition(int pad, int stick) const { return gamepads->GetStickPosition(pad, stick); }
