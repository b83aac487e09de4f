// The script view of the input system: InputManager. Keys are Windows virtual-key numbers and pad
// buttons the indices of GamepadButton; the input layer maps both onto the devices
// (platform/input/VirtualKeyTable.cpp for keys, GamepadState's button masks for pads). Every
// query answers false, or (0, 0) for a stick position, for a key, pad, button or side outside
// its range. Each Pressed name is its Triggered twin's row again: one native, one thunk.

#include "presentation/input/InputManager.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::BindMethod;

void BindInputManager(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    BindMethod<&InputManager::IsKeyDown>(builder, type, "IsKeyDown");
    BindMethod<&InputManager::IsKeyTriggered>(builder, type, "IsKeyTriggered");
    BindMethod<&InputManager::IsKeyTriggered>(builder, type, "IsKeyPressed");
    BindMethod<&InputManager::IsKeyReleased>(builder, type, "IsKeyReleased");
    BindMethod<&InputManager::IsAnyKeyTriggered>(builder, type, "IsAnyKeyTriggered");
    BindMethod<&InputManager::IsButtonDown>(builder, type, "IsButtonDown");
    BindMethod<&InputManager::IsButtonReleased>(builder, type, "IsButtonReleased");
    BindMethod<&InputManager::IsButtonTriggered>(builder, type, "IsButtonTriggered");
    BindMethod<&InputManager::IsButtonTriggered>(builder, type, "IsButtonPressed");
    BindMethod<&InputManager::IsTriggerTriggered>(builder, type, "IsTriggerPressed");
    BindMethod<&InputManager::IsTriggerTriggered>(builder, type, "IsTriggerTriggered");
    BindMethod<&InputManager::IsTriggerDown>(builder, type, "IsTriggerDown");
    BindMethod<&InputManager::IsTriggerReleased>(builder, type, "IsTriggerReleased");
    BindMethod<&InputManager::IsStickTriggered>(builder, type, "IsStickPressed");
    BindMethod<&InputManager::IsStickTriggered>(builder, type, "IsStickTriggered");
    BindMethod<&InputManager::IsStickDown>(builder, type, "IsStickDown");
    BindMethod<&InputManager::IsStickReleased>(builder, type, "IsStickReleased");
    BindMethod<&InputManager::GetStickPosition>(builder, type, "GetStickPosition");
    BindMethod<&InputManager::IsControllerActive>(builder, type, "IsControllerActive");
}
