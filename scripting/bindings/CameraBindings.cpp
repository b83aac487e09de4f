// The script view of the camera and of the player's head: Camera and HeadController.

#include "gameplay/components/HeadController.hpp"
#include "presentation/graphics/Camera.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::BindMethod;

Mivra::BoundType* Camera::GetDerivedType() const { return Mivra::TypeId<Camera>(); }
Mivra::BoundType* HeadController::GetDerivedType() const { return Mivra::TypeId<HeadController>(); }

void BindCamera(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    using SetVector = void (Camera::*)(const Vec3&);
    using SetComponents = void (Camera::*)(float, float, float);
    BindMethod<static_cast<SetVector>(&Camera::SetPosition)>(builder, type, "SetPosition");
    BindMethod<static_cast<SetComponents>(&Camera::SetPosition)>(builder, type, "SetPosition");
    BindMethod<&Camera::GetPosition>(builder, type, "GetPosition");
    BindMethod<&Camera::SetZoom>(builder, type, "SetZoom");
    BindMethod<&Camera::GetZoom>(builder, type, "GetZoom");
}
