// The script view of the input system: InputManager.

#include "presentation/input/InputManager.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::BindMethod;

void BindInputManager(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    BindMethod<&InputManager::IsKeyDown>(builder, type, "IsKeyDown");
    BindMethod<&InputManager::IsKeyTriggered>(builder, type, "IsKeyTriggered");
    BindMethod<&InputManager::IsKeyTriggered>(builder, type, "IsKeyPressed");
    BindMethod<&InputManager::IsKeyReleased>(builder, type, "IsKeyReleased");
    BindMethod<&InputManager::IsAnyKeyTriggered>(builder, type, "IsAnyKeyTriggered");
}
